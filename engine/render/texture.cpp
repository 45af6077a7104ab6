#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unordered_set>

#include "engine/render/image.h"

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
Texture::Prepared prepareSurface(SDL_Surface* surface) {
    Texture::Prepared p;
    // ARGB8888 is the software renderer's native layout and is accepted by every accelerated
    // backend, so both paths copy without per-pixel conversion at draw time.
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        p.pixels.reset(argb, SDL_FreeSurface);
        p.hasAlpha = surfaceHasTransparency(surface);
    } else {
        p.error = SDL_GetError();
    }
    return p;
}
}  // namespace

Texture::Prepared Texture::prepareFile(const std::string& fullPath) {
    SDL_Surface* s = IMG_Load(fullPath.c_str());
    if (!s) {
        Prepared failed;
        failed.error = SDL_GetError();
        return failed;
    }
    Prepared p = prepareSurface(s);
    SDL_FreeSurface(s);
    return p;
}

std::shared_ptr<Texture> Texture::createWithPrepared(SDL_Renderer* renderer, const Prepared& prepared,
                                                     const std::string& fullPath) {
    if (!prepared.pixels) {
        SDL_SetError("%s", prepared.error.empty() ? "Texture: nothing decoded" : prepared.error.c_str());
        return nullptr;
    }
    auto t = upload(renderer, prepared);
    if (t) t->path_ = fullPath;
    return t;
}

std::shared_ptr<Texture> Texture::createWithSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!renderer || !surface) {
        SDL_SetError("Texture: no renderer or no surface");
        return nullptr;
    }
    const Prepared p = prepareSurface(surface);
    if (!p.pixels) {
        SDL_SetError("%s", p.error.c_str());
        return nullptr;
    }
    return upload(renderer, p);
}

std::shared_ptr<Texture> Texture::upload(SDL_Renderer* renderer, const Prepared& prepared) {
    if (!renderer) {
        SDL_SetError("Texture: no renderer");
        return nullptr;
    }
    SDL_Surface* argb = prepared.pixels.get();
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, argb);
    const int w = argb->w, h = argb->h;
    const bool alpha = prepared.hasAlpha;
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Scaled pictures filter smoothly on the GPU. The software renderer keeps nearest sampling:
    // it is several times faster there and keeps headless frames and reference images exact.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE)) {
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    std::shared_ptr<Texture> t(new Texture());
    t->renderer_ = renderer;
    t->texture_ = tex;
    t->width_ = w;
    t->height_ = h;
    t->hasAlpha_ = alpha;
    liveTextures().insert(t.get());
    return t;
}

std::shared_ptr<Texture> Texture::createWithFile(SDL_Renderer* renderer, const std::string& fullPath) {
    if (!renderer) {
        SDL_SetError("Texture: no renderer");
        return nullptr;
    }
    return createWithPrepared(renderer, prepareFile(fullPath), fullPath);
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
        if (t->renderer_ == renderer && t->texture_) {
            SDL_DestroyTexture(t->texture_);
            t->texture_ = nullptr;
        }
    }
}

}  // namespace engine
