#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/picture_scale.h"
#include "engine/render/pixel_memory.h"

namespace engine {

namespace {
// Every live Texture, so a dying renderer can release what it made. Textures are created and
// destroyed on the main thread only; the registry is small (tens of entries).
std::unordered_set<const Texture*>& liveTextures() {
    static std::unordered_set<const Texture*> v;
    return v;
}

bool surfaceHasTransparency(SDL_Surface* s) {
    if (!s->format->Amask) return SDL_HasColorKey(s);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return true;
    bool transparent = false;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && !transparent; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 255) { transparent = true; break; }
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return transparent;
}
}  // namespace

Texture::Texture() {
    static uint64_t next = 0;
    serial_ = ++next;
}

namespace {

bool anyTransparent(const uint32_t* argb, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if ((argb[i] >> 24) != 0xff) return true;
    }
    return false;
}

// Surfaces SDL_ConvertPixels takes row by row: no palette, no colour key, nothing to lock.
bool convertsByRows(SDL_Surface* s) {
    return s->w > 0 && s->h > 0 && !SDL_ISPIXELFORMAT_INDEXED(s->format->format) && !SDL_ISPIXELFORMAT_FOURCC(s->format->format) &&
           !SDL_HasColorKey(s) && !SDL_MUSTLOCK(s);
}

// The layout of a texture for a picture with no transparency. SDL's software renderer stretches a
// picture with smooth filtering straight into its target only when both have the same layout;
// otherwise every draw goes through a temporary copy of the whole drawn rectangle, made and let
// go again (a full-window background: 2 MB a frame). A window's surface under X11 is XRGB, the
// offscreen frame and every other backend take ARGB.
Uint32 opaqueTextureFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return SDL_PIXELFORMAT_ARGB8888;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (target && target->format->format == SDL_PIXELFORMAT_RGB888) return SDL_PIXELFORMAT_RGB888;
    return SDL_PIXELFORMAT_ARGB8888;
}

// Fills a static texture (ARGB8888; a picture without an alpha channel in opaqueTextureFormat's
// layout) from the surface a band of rows at a time, so that a picture never has a second whole
// copy beside the surface and the texture (a full-screen background is 8 MB a copy). Sets `alpha` to whether any pixel is not opaque (false without an alpha channel).
SDL_Texture* uploadByRows(SDL_Renderer* renderer, SDL_Surface* s, bool& alpha) {
    const bool hasAlpha = s->format->Amask != 0;
    // Rows of ARGB go into an XRGB texture as they are: the alpha byte is left unread.
    const Uint32 format = hasAlpha ? Uint32(SDL_PIXELFORMAT_ARGB8888) : opaqueTextureFormat(renderer);
    SDL_Texture* tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (!tex) return nullptr;
    alpha = false;
    const auto* pixels = static_cast<const uint8_t*>(s->pixels);
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_UpdateTexture(tex, nullptr, pixels, s->pitch) != 0) {
            SDL_DestroyTexture(tex);
            return nullptr;
        }
        for (int y = 0; y < s->h && !alpha; ++y)
            alpha = anyTransparent(reinterpret_cast<const uint32_t*>(pixels + std::size_t(y) * s->pitch), s->w);
        alpha = alpha && hasAlpha;
        return tex;
    }
    const int bandRows = std::max(1, (256 * 1024) / (4 * s->w));
    std::vector<uint32_t> band(std::size_t(bandRows) * s->w);
    const int bandPitch = 4 * s->w;
    for (int y = 0; y < s->h; y += bandRows) {
        const int rows = std::min(bandRows, s->h - y);
        SDL_Rect rect{0, y, s->w, rows};
        if (SDL_ConvertPixels(s->w, rows, s->format->format, pixels + std::size_t(y) * s->pitch, s->pitch,
                              SDL_PIXELFORMAT_ARGB8888, band.data(), bandPitch) != 0 ||
            SDL_UpdateTexture(tex, &rect, band.data(), bandPitch) != 0) {
            SDL_DestroyTexture(tex);
            return nullptr;
        }
        if (hasAlpha && !alpha) alpha = anyTransparent(band.data(), std::size_t(rows) * s->w);
    }
    return tex;
}

}  // namespace

std::shared_ptr<Texture> Texture::createWithSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!renderer || !surface) {
        SDL_SetError("Texture: no renderer or no surface");
        return nullptr;
    }
    // ARGB8888 is the software renderer's native layout and is accepted by every accelerated
    // backend, so both paths copy without per-pixel conversion at draw time.
    SDL_Texture* tex = nullptr;
    const int w = surface->w, h = surface->h;
    bool alpha = true;
    if (convertsByRows(surface)) {
        tex = uploadByRows(renderer, surface, alpha);
    } else {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return nullptr;
        tex = SDL_CreateTextureFromSurface(renderer, argb);
        alpha = surfaceHasTransparency(surface);
        SDL_FreeSurface(argb);
    }
    if (!tex) return nullptr;
    return wrap(renderer, tex, w, h, alpha);
}

std::shared_ptr<Texture> Texture::wrap(SDL_Renderer* renderer, SDL_Texture* tex, int w, int h, bool alpha) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Scaled pictures filter smoothly on the GPU. On the software renderer a texture keeps what
    // SDL's scale-quality hint says when it is made (the window sets it to linear; offscreen
    // frames keep nearest, which keeps reference images exact). Pictures from files are made at
    // the size they are drawn (picture_scale.h), so there most draws are copies either way.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE)) {
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    std::shared_ptr<Texture> t(new Texture());
    t->renderer_ = renderer;
    t->texture_ = tex;
    t->width_ = w;
    t->height_ = h;
    t->storedWidth_ = w;
    t->storedHeight_ = h;
    t->hasAlpha_ = alpha;
    liveTextures().insert(t.get());
    return t;
}

Texture::Prepared Texture::prepareFile(const std::string& fullPath, bool warmTexture, float scale) {
    // One picture at a time: a decode holds the file's pixels twice (as decoded and converted),
    // and two full-screen pictures prefetched at once held four such copies at the same moment.
    static std::mutex oneAtATime;
    std::lock_guard<std::mutex> turn(oneAtATime);
    return decodeFile(fullPath, warmTexture, scale);
}

Texture::Prepared Texture::decodeFile(const std::string& fullPath, bool warmTexture, float scale) {
    Prepared p;
    SDL_Surface* s = IMG_Load(fullPath.c_str());
    if (!s) {
        p.error = SDL_GetError();
        return p;
    }
    // The whole picture in the layout the upload takes, with its transparency known: what the
    // upload would otherwise do band by band in the frame.
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
        p.pixels.reset(argb, SDL_FreeSurface);
        if (s->format->Amask == 0) {
            p.hasAlpha = SDL_HasColorKey(s);
        } else {
            bool alpha = false;
            const auto* rows = static_cast<const uint8_t*>(argb->pixels);
            for (int y = 0; y < argb->h && !alpha; ++y)
                alpha = anyTransparent(reinterpret_cast<const uint32_t*>(rows + std::size_t(y) * argb->pitch), argb->w);
            p.hasAlpha = alpha;
        }
    } else {
        p.error = SDL_GetError();
    }
    p.fileWidth = s->w;
    p.fileHeight = s->h;
    SDL_FreeSurface(s);
    const int w = picture_scale::scaledSize(p.fileWidth, scale), h = picture_scale::scaledSize(p.fileHeight, scale);
    if (p.pixels && (w < p.fileWidth || h < p.fileHeight)) {
        SDL_Surface* smaller = picture_scale::areaAverage(p.pixels.get(), w, h);
        if (!smaller) {
            p.pixels.reset();
            p.error = "Texture: out of memory scaling " + fullPath;
            return p;
        }
        p.pixels.reset(smaller, SDL_FreeSurface);
    }
    if (warmTexture && p.pixels) pixel_memory::warm(std::size_t(p.pixels->pitch) * std::size_t(p.pixels->h));
    return p;
}

std::shared_ptr<Texture> Texture::createWithPrepared(SDL_Renderer* renderer, const Prepared& prepared,
                                                     const std::string& fullPath) {
    Upload upload(renderer, prepared, fullPath);
    upload.step(std::numeric_limits<int>::max());
    return upload.take();
}

Texture::Upload::Upload(SDL_Renderer* renderer, Prepared prepared, std::string fullPath)
    : renderer_(renderer), prepared_(std::move(prepared)), path_(std::move(fullPath)) {
    if (!renderer_ || !prepared_.pixels) {
        failed_ = true;
        error_ = !renderer_ ? "Texture: no renderer"
                 : prepared_.error.empty() ? "Texture: nothing decoded" : prepared_.error;
        return;
    }
    SDL_Surface* argb = prepared_.pixels.get();
    width_ = argb->w;
    height_ = argb->h;
    const Uint32 format = prepared_.hasAlpha ? Uint32(SDL_PIXELFORMAT_ARGB8888) : opaqueTextureFormat(renderer_);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, argb->w, argb->h);
    if (!texture_) {
        failed_ = true;
        error_ = SDL_GetError();
    }
}

Texture::Upload::~Upload() {
    if (texture_) SDL_DestroyTexture(texture_);
}

int Texture::Upload::rowBytes() const { return prepared_.pixels ? prepared_.pixels->pitch : 0; }

bool Texture::Upload::step(int rows) {
    if (failed_) return false;
    SDL_Surface* argb = prepared_.pixels.get();
    if (!argb) return true;  // all uploaded
    const int count = std::min(rows, argb->h - rows_);
    if (count <= 0) return true;
    const SDL_Rect band{0, rows_, argb->w, count};
    const auto* from = static_cast<const uint8_t*>(argb->pixels) + std::size_t(rows_) * argb->pitch;
    if (SDL_UpdateTexture(texture_, &band, from, argb->pitch) != 0) {
        failed_ = true;
        error_ = SDL_GetError();
        return false;
    }
    rows_ += count;
    if (rows_ >= height_) prepared_.pixels.reset();  // the texture holds them now
    return true;
}

std::shared_ptr<Texture> Texture::Upload::take() {
    if (!done() || failed_ || !texture_) {
        SDL_SetError("%s", error_.empty() ? "Texture: upload not finished" : error_.c_str());
        return nullptr;
    }
    const int fileW = prepared_.fileWidth > 0 ? prepared_.fileWidth : width_;
    const int fileH = prepared_.fileHeight > 0 ? prepared_.fileHeight : height_;
    auto t = wrap(renderer_, texture_, fileW, fileH, prepared_.hasAlpha);
    t->storedWidth_ = width_;
    t->storedHeight_ = height_;
    texture_ = nullptr;
    t->path_ = path_;
    t->fromFile_ = !path_.empty();
    return t;
}

std::shared_ptr<Texture> Texture::createWithFile(SDL_Renderer* renderer, const std::string& fullPath) {
    if (!renderer) {
        SDL_SetError("Texture: no renderer");
        return nullptr;
    }
    return createWithPrepared(renderer, prepareFile(fullPath, false, picture_scale::get()), fullPath);
}

void Texture::Decode::run() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (taken_) return;
        started_ = true;
    }
    Prepared p = prepareFile(path_, warm_, scale_);
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(p);
    done_ = true;
    finished_.notify_all();
}

Texture::Prepared Texture::Decode::take() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!started_) {
        taken_ = true;
        lock.unlock();
        // The frame being drawn wants it now: it does not wait for the picture the job is on.
        return decodeFile(path_, warm_, scale_);
    }
    finished_.wait(lock, [this] { return done_; });
    taken_ = true;
    return std::move(result_);
}

std::shared_ptr<Texture> Texture::createForFile(SDL_Renderer* renderer, const std::string& fullPath, int width,
                                                int height, std::shared_ptr<Decode> decode) {
    if (!renderer || width <= 0 || height <= 0) {
        SDL_SetError("Texture: no renderer, or no size for %s", fullPath.c_str());
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->renderer_ = renderer;
    t->width_ = width;
    t->height_ = height;
    t->path_ = fullPath;
    t->fromFile_ = true;
    t->decode_ = std::move(decode);
    liveTextures().insert(t.get());
    return t;
}

std::shared_ptr<Texture> Texture::createPainted(SDL_Renderer* renderer, int width, int height, Painter paint) {
    if (!renderer || width <= 0 || height <= 0 || !paint) {
        SDL_SetError("Texture: no renderer, no size or nothing to paint");
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->renderer_ = renderer;
    t->width_ = width;
    t->height_ = height;
    t->painter_ = std::move(paint);
    liveTextures().insert(t.get());
    return t;
}

SDL_Texture* Texture::drawable() const {
    if (released_) return texture_;
    if (painter_) {
        const Painter paint = std::move(painter_);
        painter_ = nullptr;
        SDL_Surface* surface = paint();
        std::shared_ptr<Texture> made;
        if (surface && surface->w == width_ && surface->h == height_) made = createWithSurface(renderer_, surface);
        else if (surface) SDL_SetError("painted %dx%d, not %dx%d", surface->w, surface->h, width_, height_);
        if (surface) SDL_FreeSurface(surface);
        if (made) {
            texture_ = made->texture_;
            storedWidth_ = made->storedWidth_;
            storedHeight_ = made->storedHeight_;
            hasAlpha_ = made->hasAlpha_;
            made->texture_ = nullptr;
        } else {
            failed_ = true;
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "Texture: cannot paint a picture: %s", SDL_GetError());
        }
    }
    if (!fromFile_) return texture_;
    const float scale = picture_scale::get();
    if (texture_ && picture_scale::scaledSize(width_, scale) == storedWidth_ &&
        picture_scale::scaledSize(height_, scale) == storedHeight_)
        return texture_;
    if (failed_) return texture_;
    if (!make()) {
        failed_ = true;
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "Texture: cannot make '%s': %s", path_.c_str(), SDL_GetError());
    }
    return texture_;
}

bool Texture::make() const {
    const float scale = picture_scale::get();
    Prepared prepared;
    std::shared_ptr<Decode> decode = std::move(decode_);
    if (decode && decode->scale() == scale) prepared = decode->take();
    else prepared = decodeFile(path_, false, scale);  // for the frame being drawn, without waiting for the job
    if (prepared.pixels && (prepared.fileWidth != width_ || prepared.fileHeight != height_)) {
        SDL_SetError("the file is %dx%d, not %dx%d as its header said", prepared.fileWidth, prepared.fileHeight,
                     width_, height_);
        return false;
    }
    Upload upload(renderer_, std::move(prepared), path_);
    upload.step(std::numeric_limits<int>::max());
    std::shared_ptr<Texture> made = upload.take();
    if (!made) return false;
    // The new SDL texture moves into this one; what was drawn with the old one goes.
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = made->texture_;
    storedWidth_ = made->storedWidth_;
    storedHeight_ = made->storedHeight_;
    hasAlpha_ = made->hasAlpha_;
    made->texture_ = nullptr;
    return true;
}

std::shared_ptr<Texture> Texture::createWithImage(SDL_Renderer* renderer, const Image& image) {
    if (image.empty()) {
        SDL_SetError("Texture: empty image");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto t = createWithSurface(renderer, s);
    SDL_FreeSurface(s);
    return t;
}

Texture::~Texture() {
    liveTextures().erase(this);
    if (texture_) SDL_DestroyTexture(texture_);
}

bool Texture::isLive(const Texture* texture) { return liveTextures().count(texture) > 0; }

void Texture::releaseAllFor(SDL_Renderer* renderer) {
    for (const Texture* c : liveTextures()) {
        auto* t = const_cast<Texture*>(c);
        if (t->renderer_ == renderer) {
            if (t->texture_) SDL_DestroyTexture(t->texture_);
            t->texture_ = nullptr;
            t->released_ = true;
            t->decode_.reset();
            t->painter_ = nullptr;
        }
    }
}

}  // namespace engine
