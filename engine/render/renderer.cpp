#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/picture_scale.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/render/window_renderer_choice.h"

namespace engine {

// The draw list's vertex is laid out like SDL_Vertex; the strides below rely on the three fields
// being where SDL reads them.
static_assert(sizeof(Color4B) == sizeof(SDL_Color));
static_assert(offsetof(Vertex, position) == 0);
static_assert(offsetof(Vertex, color) == 8);
static_assert(offsetof(Vertex, uv) == 12);
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(sizeof(Vec2) == 2 * sizeof(float));

namespace {
Renderer* g_current = nullptr;
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) {
        SDL_SetError("Renderer: no window");
        return nullptr;
    }
    SDL_Renderer* r = nullptr;
    if (window_renderer::prefersSoftwareHere()) {
        // SDL would show the software renderer's surface through an OpenGL texture of its own
        // where it can, loading the GL this choice keeps out; X11 shows it through shared memory.
        // (SDL_FRAMEBUFFER_ACCELERATION in the environment still decides over this.)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    // The software renderer has no vsync of its own: the frame loop paces itself (it sleeps to
    // each frame's start), as it does after the accelerated one's present.
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return nullptr;
    std::unique_ptr<Renderer> out(new Renderer());
    out->renderer_ = r;
    out->window_ = window;
    SDL_RendererInfo info;
    out->software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return out;
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        SDL_SetError("Renderer: bad offscreen size %dx%d", width, height);
        return nullptr;
    }
    // Zeroed pages that nothing writes until a frame is drawn (SDL's own surface would clear
    // them at once): a headless run draws only for its screenshots.
    const int pitch = width * 4;
    void* pixels = SDL_calloc(static_cast<size_t>(height), static_cast<size_t>(pitch));
    if (!pixels) {
        SDL_OutOfMemory();
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        SDL_free(pixels);
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        SDL_free(pixels);
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer());
    out->renderer_ = r;
    out->surface_ = s;
    out->software_ = true;
    return out;
}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
    if (captureTarget_) SDL_DestroyTexture(captureTarget_);
    for (auto& [key, s] : stretched_) SDL_DestroyTexture(s.texture);
    if (TextureCache::getInstance()->getRenderer() == renderer_) TextureCache::getInstance()->setRenderer(nullptr);
    Texture::releaseAllFor(renderer_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) {
        void* pixels = surface_->pixels;  // ours: the surface was made over them
        SDL_FreeSurface(surface_);
        SDL_free(pixels);
    }
}

void Renderer::makeCurrent() {
    g_current = this;
    TextureCache::getInstance()->setRenderer(renderer_);
}

Renderer* Renderer::getCurrent() { return g_current; }

int Renderer::getWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Renderer::getHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

int Renderer::getLogicalWidth() const {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    return w > 0 ? w : getWidth();
}

int Renderer::getLogicalHeight() const {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    return h > 0 ? h : getHeight();
}

void Renderer::render(const DrawList& list, Color4B clear) { render(list, clear, nullptr); }

namespace {
ClipRect intersect(const ClipRect& a, const ClipRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

void Renderer::render(const DrawList& list, Color4B clear, const ClipRect* only) {
    stats_ = {};
    measureOutputMapping();
    picture_scale::update(renderer_);
    drawWithin(list, clear, only);
    ++frame_;
    letGoOldStretches();
}

void Renderer::render(const DrawList& list, Color4B clear, const std::vector<ClipRect>& areas) {
    stats_ = {};
    measureOutputMapping();
    picture_scale::update(renderer_);
    for (const ClipRect& area : areas) drawWithin(list, clear, &area);
    ++frame_;
    letGoOldStretches();
}

void Renderer::drawWithin(const DrawList& list, Color4B clear, const ClipRect* only) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    if (only) {
        if (only->w <= 0 || only->h <= 0) return;
        const SDL_Rect area{only->x, only->y, only->w, only->h};
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_RenderFillRect(renderer_, &area);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    int activeClip = -1;
    for (const DrawBatch& batch : list.batches) {
        if (batch.indexCount == 0) continue;
        if (batch.clipIndex != activeClip) {
            if (batch.clipIndex < 0 || static_cast<size_t>(batch.clipIndex) >= list.clips.size()) {
                if (only) {
                    const SDL_Rect area{only->x, only->y, only->w, only->h};
                    SDL_RenderSetClipRect(renderer_, &area);
                } else {
                    SDL_RenderSetClipRect(renderer_, nullptr);
                }
                activeClip = -1;
            } else {
                const ClipRect c = only ? intersect(list.clips[batch.clipIndex], *only) : list.clips[batch.clipIndex];
                // SDL reads an empty clip rectangle as "no clipping" on some backends.
                if (c.w <= 0 || c.h <= 0) continue;
                SDL_Rect rect{c.x, c.y, c.w, c.h};
                SDL_RenderSetClipRect(renderer_, &rect);
                activeClip = batch.clipIndex;
            }
        }
        drawBatch(list, batch);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::drawBatch(const DrawList& list, const DrawBatch& batch) {
    SDL_Texture* tex = nullptr;
    if (batch.texture) {
        if (!Texture::isLive(batch.texture)) return;
        tex = batch.texture->drawable();
        if (!tex || batch.texture->getSDLRenderer() != renderer_) return;
    }
    size_t first = batch.firstIndex;
    size_t count = batch.indexCount;
    if (first + count > list.indices.size() || list.vertices.empty()) return;
    const int* idx = list.indices.data() + first;

    // SDL checks and copies vertices by index; hand it only this batch's vertex range so the cost
    // of a batch does not grow with the size of the whole list.
    int lo = idx[0], hi = idx[0];
    bool opaque = true;
    for (size_t i = 0; i < count; ++i) {
        int v = idx[i];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (lo < 0 || static_cast<size_t>(hi) >= list.vertices.size()) return;
    const Vertex* base = list.vertices.data() + lo;
    const int* indices = idx;
    int numVertices = hi - lo + 1;
    if (lo != 0) {
        scratchIndices_.resize(count);
        for (size_t i = 0; i < count; ++i) scratchIndices_[i] = idx[i] - lo;
        indices = scratchIndices_.data();
    }
    if (software_) {
        fitSoftwareQuads(base, numVertices, indices, count, tex ? batch.texture : nullptr);
        if (!scratchVertices_.empty()) {
            base = scratchVertices_.data();
            numVertices = static_cast<int>(scratchVertices_.size());
            indices = scratchIndices_.data();
        }
    }

    if (tex) {
        // An opaque picture drawn fully opaque needs no blending: the software renderer then
        // copies rows instead of blending every pixel.
        if (!batch.texture->hasAlpha()) {
            for (int i = 0; i < numVertices && opaque; ++i) opaque = base[i].color.a == 255;
        } else {
            opaque = false;
        }
        SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }

    // In a window, quads stretched the same way frame after frame are copied from a picture
    // stretched ahead; the rest go to SDL in runs that keep the batch's order.
    if (!tex || !software_ || !window_) {
        drawRun(tex, base, numVertices, indices, count);
        return;
    }
    runIndices_.clear();
    for (size_t i = 0; i < count; i += 6) {
        SDL_FRect at{};
        Color4B color;
        SDL_Texture* ahead = i + 6 <= count ? stretchedAhead(base, indices + i, *batch.texture, tex, at, color) : nullptr;
        if (!ahead) {
            runIndices_.insert(runIndices_.end(), indices + i, indices + std::min(count, i + 6));
            continue;
        }
        if (!runIndices_.empty()) {
            drawRun(tex, base, numVertices, runIndices_.data(), runIndices_.size());
            runIndices_.clear();
        }
        SDL_SetTextureBlendMode(ahead, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(ahead, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(ahead, color.a);
        SDL_RenderCopyF(renderer_, ahead, nullptr, &at);
        stats_.drawCalls += 1;
        stats_.triangles += 2;
    }
    if (!runIndices_.empty()) drawRun(tex, base, numVertices, runIndices_.data(), runIndices_.size());
}

void Renderer::drawRun(SDL_Texture* tex, const Vertex* base, int numVertices, const int* indices, size_t count) {
    SDL_RenderGeometryRaw(renderer_, tex, &base->position.x, sizeof(Vertex),
                          reinterpret_cast<const SDL_Color*>(&base->color), sizeof(Vertex), &base->uv.x,
                          sizeof(Vertex), numVertices, indices, static_cast<int>(count), sizeof(int));
    stats_.drawCalls += 1;
    stats_.triangles += static_cast<int>(count / 3);
}

namespace {
// The two triangles of one quad as addQuad lays them out, or false.
bool quadCorners(const int* q, int (&corners)[4]) {
    if (q[0] != q[3] || q[2] != q[4]) return false;
    corners[0] = q[0];
    corners[1] = q[1];
    corners[2] = q[2];
    corners[3] = q[5];
    return true;
}

// True when the quad's corners form a rectangle with sides along the window's axes: the shape
// SDL's software renderer draws as a rectangle copy or fill instead of as triangles.
bool isUprightRect(const Vertex* v, const int (&c)[4]) {
    const Vec2 a = v[c[0]].position, b = v[c[1]].position, d = v[c[2]].position, e = v[c[3]].position;
    bool acrossFirst = a.y == b.y && b.x == d.x && d.y == e.y && e.x == a.x;
    bool downFirst = a.x == b.x && b.y == d.y && d.x == e.x && e.y == a.y;
    return acrossFirst || downFirst;
}

bool onWholePixels(const Vertex* v, const int (&c)[4]) {
    for (int k : c) {
        const Vec2 p = v[k].position;
        if (p.x != std::floor(p.x) || p.y != std::floor(p.y)) return false;
    }
    return true;
}

// True when the software renderer would copy this quad as a plain rectangle although its picture
// runs across it turned (an edge that is horizontal on screen but runs along v in the texture).
bool copiesWrongly(const Vertex* v, const int (&c)[4]) {
    for (int e = 0; e < 4; ++e) {
        const Vertex& p = v[c[e]];
        const Vertex& q = v[c[(e + 1) % 4]];
        if (p.position.y == q.position.y && p.uv.y != q.uv.y) return true;
        if (p.position.x == q.position.x && p.uv.x != q.uv.x) return true;
    }
    return false;
}

// Texture coordinates of a picture's pixel edge `n` (of `size`) for SDL's software renderer, which
// truncates them to whole pixels: a quarter pixel past the edge, so that rounding in the division
// never lands just below it, except at the far edge (SDL refuses coordinates over 1).
float pixelEdge(int n, int size) {
    return n >= size ? 1.f : (static_cast<float>(n) + 0.25f) / static_cast<float>(size);
}

// A quad that shows its picture at the size it is stored (within half a pixel: a picture made at
// the window's scale is a fraction of a pixel off its art, and the quad's corners were rounded)
// takes exactly as many pixels from the picture as it covers, so SDL copies them instead of
// stretching. A quad further off (a picture squeezed, or grown) is stretched as it asks. Each axis on its own: the
// middle of a nine-slice, stretched across, still takes the rows its corners take.
// `scale`: window pixels per unit of the quad's coordinates (a logical size drawn larger), whose
// corners already sit on whole window pixels.
void copyWholePixels(Vertex* v, const int (&c)[4], const Texture& texture, float scale) {
    float x0 = v[c[0]].position.x, x1 = x0, y0 = v[c[0]].position.y, y1 = y0;
    for (int k : c) {
        x0 = std::min(x0, v[k].position.x);
        x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y);
        y1 = std::max(y1, v[k].position.y);
    }
    float u0 = 0.f, u1 = 0.f, v0 = 0.f, v1 = 0.f;
    for (int k : c) {
        (v[k].position.x == x0 ? u0 : u1) = v[k].uv.x;
        (v[k].position.y == y0 ? v0 : v1) = v[k].uv.y;
    }
    for (int k : c) {  // every corner agrees (an upright, unturned picture)
        if (v[k].uv.x != (v[k].position.x == x0 ? u0 : u1) || v[k].uv.y != (v[k].position.y == y0 ? v0 : v1)) return;
    }
    // The first pixel and the count along one axis, or false when the quad stretches along it
    // (or mirrors: mirrored pictures stay as they are).
    auto fit = [scale](float from, float to, float lo, float hi, int size, int& first, int& count) {
        count = static_cast<int>(std::lround((hi - lo) * scale));
        const float span = (to - from) * static_cast<float>(size);
        if (size <= 0 || !(to > from) || count <= 0 || count > size || std::fabs(span - static_cast<float>(count)) > 0.51f)
            return false;
        first = std::clamp(static_cast<int>(from * static_cast<float>(size)), 0, size - count);
        return true;
    };
    const int tw = texture.storedWide(), th = texture.storedHigh();
    int left = 0, w = 0, top = 0, h = 0;
    const bool across = fit(u0, u1, x0, x1, tw, left, w), down = fit(v0, v1, y0, y1, th, top, h);
    for (int k : c) {
        if (across) v[k].uv.x = pixelEdge(v[k].position.x == x0 ? left : left + w, tw);
        if (down) v[k].uv.y = pixelEdge(v[k].position.y == y0 ? top : top + h, th);
    }
}
}  // namespace

// Two habits of SDL's software renderer for a quad whose corners form an upright rectangle:
//  - it truncates the rectangle's position and its size to whole pixels separately, so two
//    rectangles meeting at a fractional coordinate (the pieces of a nine-slice at 225.5 points,
//    anything laid out in a half-size window) can leave a pixel column of background between them.
//    Such quads get their corners rounded to whole pixels; a shared edge rounds the same way on
//    both sides, so neighbours still meet. Under a logical size (a window resized from its start,
//    or letterboxed from it) the truncation happens after SDL's scaling, in the window's pixels:
//    a corner then goes to the coordinate that scales to a whole window pixel plus a small margin
//    which grows along the axis, so each position and each size truncates to the pixel meant.
//  - a textured one is a rectangle copy taken from the texture coordinates of two opposite
//    corners, which loses a quarter turn of the picture (frames stored turned in their page, nodes
//    turned by exactly 90 degrees). Such quads get their own copies of the shared corners, so SDL
//    no longer sees two triangles of one rectangle and rasterises them as triangles, honouring
//    every coordinate.
// And a textured one shown at the size its picture is stored is made an exact copy
// (copyWholePixels).
// The changed vertices and indices are in scratchVertices_ / scratchIndices_; scratchVertices_
// stays empty when the batch needs neither.
float Renderer::toOutputPixel(float p, float scale, float offset, float size) {
    const float pixel = std::round(p * scale + offset);
    // 0.1 to 0.9 of a pixel across the window: positions truncate to `pixel`, and the size
    // between two corners keeps a positive fraction, so it truncates to the pixels between them.
    const float margin = 0.1f + 0.8f * std::clamp(pixel / std::max(size, 1.f), 0.f, 1.f);
    return (pixel + margin - offset) / scale;
}

void Renderer::fitSoftwareQuads(const Vertex* base, int numVertices, const int* indices, size_t count,
                                const Texture* texture) {
    const bool textured = texture != nullptr;
    scratchVertices_.clear();
    auto ownCopy = [&] {
        if (!scratchVertices_.empty()) return;
        scratchVertices_.assign(base, base + numVertices);
        if (indices != scratchIndices_.data()) scratchIndices_.assign(indices, indices + count);
    };
    for (size_t i = 0; i + 6 <= count; i += 6) {
        const int* q = indices + i;
        int corners[4];
        if (!quadCorners(q, corners) || !isUprightRect(base, corners)) continue;
        if (outputScaled_) {
            ownCopy();
            for (int k : corners) {
                Vec2& p = scratchVertices_[k].position;
                p = {toOutputPixel(p.x, outputScale_, outputOffset_.x, outputSize_.x),
                     toOutputPixel(p.y, outputScale_, outputOffset_.y, outputSize_.y)};
            }
        } else if (!onWholePixels(base, corners)) {
            ownCopy();
            for (int k : corners) {
                Vec2& p = scratchVertices_[k].position;
                p = {std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)};
            }
        }
        if (!textured) continue;
        if (!copiesWrongly(base, corners)) {
            ownCopy();
            copyWholePixels(scratchVertices_.data(), corners, *texture, outputScaled_ ? outputScale_ : 1.f);
            continue;
        }
        ownCopy();
        int copy = static_cast<int>(scratchVertices_.size());
        const Vertex first = scratchVertices_[q[0]], third = scratchVertices_[q[2]];
        scratchVertices_.push_back(first);
        scratchVertices_.push_back(third);
        scratchIndices_[i + 3] = copy;
        scratchIndices_[i + 4] = copy + 1;
    }
}

bool Renderer::StretchKey::operator==(const StretchKey& o) const {
    return texture == o.texture && storedW == o.storedW && storedH == o.storedH && x == o.x && y == o.y && w == o.w &&
           h == o.h && drawnW == o.drawnW && drawnH == o.drawnH;
}

std::size_t Renderer::StretchKeyHash::operator()(const StretchKey& k) const {
    std::size_t h = std::hash<uint64_t>()(k.texture);
    for (int v : {k.storedW, k.storedH, k.x, k.y, k.w, k.h, k.drawnW, k.drawnH}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

namespace {
// Frames a picture stretched ahead is kept without being drawn.
constexpr uint64_t kStretchKeptFrames = 120;
// Larger ones are stretched in every draw, as before.
constexpr int kMaxStretchedPixels = 1 << 20;
}  // namespace

SDL_Texture* Renderer::stretchedAhead(const Vertex* v, const int* q, const Texture& texture, SDL_Texture* sdlTexture,
                                      SDL_FRect& at, Color4B& color) {
    int c[4];
    if (!quadCorners(q, c) || !isUprightRect(v, c) || copiesWrongly(v, c)) return nullptr;
    color = v[c[0]].color;
    float x0 = v[c[0]].position.x, x1 = x0, y0 = v[c[0]].position.y, y1 = y0;
    for (int k : c) {
        if (std::memcmp(&v[k].color, &color, sizeof color) != 0) return nullptr;
        x0 = std::min(x0, v[k].position.x);
        x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y);
        y1 = std::max(y1, v[k].position.y);
    }
    float u0 = 0.f, u1 = 0.f, v0 = 0.f, v1 = 0.f;
    for (int k : c) {
        (v[k].position.x == x0 ? u0 : u1) = v[k].uv.x;
        (v[k].position.y == y0 ? v0 : v1) = v[k].uv.y;
    }
    for (int k : c) {
        if (v[k].uv.x != (v[k].position.x == x0 ? u0 : u1) || v[k].uv.y != (v[k].position.y == y0 ? v0 : v1)) return nullptr;
    }
    if (!(u1 > u0) || !(v1 > v0)) return nullptr;
    const float scale = outputScaled_ ? outputScale_ : 1.f;
    StretchKey key{texture.serial(), texture.storedWide(), texture.storedHigh(), 0, 0, 0, 0, 0, 0};
    key.x = static_cast<int>(u0 * static_cast<float>(key.storedW));
    key.y = static_cast<int>(v0 * static_cast<float>(key.storedH));
    key.w = static_cast<int>(u1 * static_cast<float>(key.storedW)) - key.x;
    key.h = static_cast<int>(v1 * static_cast<float>(key.storedH)) - key.y;
    key.drawnW = static_cast<int>(std::lround((x1 - x0) * scale));
    key.drawnH = static_cast<int>(std::lround((y1 - y0) * scale));
    if (key.w <= 0 || key.h <= 0 || key.drawnW <= 0 || key.drawnH <= 0) return nullptr;
    if (key.w == key.drawnW && key.h == key.drawnH) return nullptr;  // a copy already
    if (key.drawnW * key.drawnH > kMaxStretchedPixels) return nullptr;
    at = {x0, y0, x1 - x0, y1 - y0};
    if (auto it = stretched_.find(key); it != stretched_.end()) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    auto seen = stretchSeen_.find(key);
    const bool again = seen != stretchSeen_.end() && seen->second + 1 >= frame_;
    stretchSeen_[key] = frame_;
    if (!again) return nullptr;
    // Stretched as SDL would in the draw (the picture's own filter), into a texture of its own.
    SDL_Texture* ahead = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.drawnW, key.drawnH);
    if (!ahead) return nullptr;
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(sdlTexture, &mode);
    bool ok = SDL_SetRenderTarget(renderer_, ahead) == 0;
    if (ok) {
        // The picture's own pixels: no blending, and no tint or fade a draw left on it.
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureColorMod(sdlTexture, &r, &g, &b);
        SDL_GetTextureAlphaMod(sdlTexture, &a);
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdlTexture, 255);
        const SDL_Rect from{key.x, key.y, key.w, key.h};
        ok = SDL_RenderCopy(renderer_, sdlTexture, &from, nullptr) == 0;
        SDL_SetTextureBlendMode(sdlTexture, mode);
        SDL_SetTextureColorMod(sdlTexture, r, g, b);
        SDL_SetTextureAlphaMod(sdlTexture, a);
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (!ok) {
        SDL_DestroyTexture(ahead);
        return nullptr;
    }
    stretchSeen_.erase(key);
    stretched_[key] = {ahead, frame_};
    return ahead;
}

void Renderer::letGoOldStretches() {
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (it->second.lastFrame + kStretchKeptFrames < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = stretchSeen_.begin(); it != stretchSeen_.end();) {
        if (it->second + 1 < frame_) it = stretchSeen_.erase(it);
        else ++it;
    }
}

void Renderer::present() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

void Renderer::measureOutputMapping() {
    outputScaled_ = false;
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    int w = 0, h = 0;
    if (lw <= 0 || lh <= 0 || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    float sx = 1.f, sy = 1.f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (!(sx > 0.f) || sx != sy) return;
    // SDL centres the picture on whole pixels of the window.
    outputScale_ = sx;
    outputOffset_ = {std::round((static_cast<float>(w) - static_cast<float>(lw) * sx) / 2.f),
                     std::round((static_cast<float>(h) - static_cast<float>(lh) * sy) / 2.f)};
    outputSize_ = {static_cast<float>(w), static_cast<float>(h)};
    outputScaled_ = sx != 1.f || outputOffset_.x != 0.f || outputOffset_.y != 0.f;
}

Image Renderer::readPixels() const {
    int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0) return {};
    Image img(w, h);
    // Under a logical size SDL reads only the letterboxed picture: the whole window is read with
    // the logical size lifted for the moment.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (lw > 0 && lh > 0) SDL_RenderSetLogicalSize(renderer_, 0, 0);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) == 0;
    if (lw > 0 && lh > 0) SDL_RenderSetLogicalSize(renderer_, lw, lh);
    if (!read) return {};
    return img;
}

Image Renderer::capture(const DrawList& list, Color4B clear) {
    if (surface_) {
        render(list, clear);
        return readPixels();
    }
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return {};
    int tw = 0, th = 0;
    if (captureTarget_ && (SDL_QueryTexture(captureTarget_, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
        SDL_DestroyTexture(captureTarget_);
        captureTarget_ = nullptr;
    }
    if (!captureTarget_) {
        captureTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    if (!captureTarget_ || SDL_SetRenderTarget(renderer_, captureTarget_) != 0) {
        // No render targets here: read what the window shows.
        render(list, clear);
        return readPixels();
    }
    render(list, clear);
    Image img(w, h);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    return ok ? img : Image();
}

bool Renderer::savePNG(const std::string& path) const {
    Image img = readPixels();
    if (img.empty()) return false;
    return img.savePNG(path);
}

}  // namespace engine
