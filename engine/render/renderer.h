// The renderer backend: turns a frame's DrawList into SDL_Renderer calls.
//
// Two kinds: on a window (accelerated with vsync; SDL's software renderer where the only OpenGL
// would be a software rasteriser, see window_renderer_choice.h, or where no accelerated driver
// is there), or offscreen (the software renderer drawing into a memory surface of the frame size:
// headless runs and image tests, no window or video driver needed). Rendering is on demand:
// render() can be called whenever a frame is wanted (every frame in a window, only for
// screenshots in headless runs). One batch of the list is one SDL_RenderGeometryRaw call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/core/types.h"
#include "engine/render/image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_FRect;

namespace engine {

class Texture;

class Renderer {
public:
    // Null when SDL cannot make a renderer; the reason is in SDL_GetError().
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, bool vsync = true);
    static std::unique_ptr<Renderer> createOffscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer screenshots use and the texture cache creates textures for. Destroying the
    // current renderer leaves none current and empties the texture cache.
    void makeCurrent();
    static Renderer* getCurrent();

    SDL_Renderer* getSDLRenderer() const { return renderer_; }
    bool isOffscreen() const { return surface_ != nullptr; }
    // The output size in pixels (the window's drawable size or the offscreen frame size).
    int getWidth() const;
    int getHeight() const;
    // The size draw lists are laid out in: a window's logical size, else the output size.
    int getLogicalWidth() const;
    int getLogicalHeight() const;

    // Clears to `clear` and draws every batch in order. Batches whose texture was released draw
    // nothing; batches with an empty clip rectangle are skipped.
    void render(const DrawList& list, Color4B clear);
    // The same within `only` (window pixels): the rest of the target is left as it is. For a
    // target that keeps its pixels from one frame to the next (keepsFrame()).
    void render(const DrawList& list, Color4B clear, const ClipRect* only);
    // The same for each of a few separate rectangles (two small changes far apart), one frame.
    void render(const DrawList& list, Color4B clear, const std::vector<ClipRect>& areas);
    // True when what was drawn stays in the target after present(): SDL's software renderer on a
    // window draws straight into the window's surface. (A GPU's back buffer is undefined then.)
    bool keepsFrame() const { return software_ && window_ != nullptr; }
    // Shows the frame in the window (nothing offscreen).
    void present();

    // The last rendered frame as it is in the target, RGBA, rows top to bottom. Empty on failure.
    // In a window with a logical size the target is the letterboxed, scaled window.
    Image readPixels() const;
    bool savePNG(const std::string& path) const;

    // Draws `list` and returns the frame at the list's own size: the offscreen frame, or in a
    // window the logical size (the output size without one), drawn 1:1 into a target texture and
    // read back, leaving the window's back buffer alone. Empty on failure.
    Image capture(const DrawList& list, Color4B clear);

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
    };
    const Stats& getLastFrameStats() const { return stats_; }

private:
    Renderer() = default;
    void drawBatch(const DrawList& list, const DrawBatch& batch);
    void fitSoftwareQuads(const Vertex* base, int numVertices, const int* indices, size_t count, const Texture* texture);
    // How SDL maps the logical size (if any) to the window's pixels, taken at each render.
    void measureOutputMapping();
    // A coordinate along one axis that SDL's scaling turns into a whole pixel of the window (see
    // fitSoftwareQuads).
    static float toOutputPixel(float p, float scale, float offset, float size);

    // Pictures a window frame draws stretched (the middle of a nine-slice tile, a picture grown)
    // are stretched once into a texture of their drawn size, kept while they are drawn so: the
    // frames after copy them. A quad is stretched ahead once it has been drawn the same way (the
    // same part of the same picture at the same size) two frames running, so a picture whose size
    // changes every frame (a pulse) is left as it is; one not drawn for a while is let go.
    struct StretchKey {
        uint64_t texture;
        int storedW, storedH, x, y, w, h, drawnW, drawnH;
        bool operator==(const StretchKey& o) const;
    };
    struct StretchKeyHash {
        std::size_t operator()(const StretchKey& k) const;
    };
    struct Stretched {
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0;
    };
    // The texture drawn ahead for quad `q` (indices into `v`) of `texture`, or null (draw it as it
    // is); `at` is then where it goes.
    SDL_Texture* stretchedAhead(const Vertex* v, const int* q, const Texture& texture, SDL_Texture* sdlTexture,
                                SDL_FRect& at, Color4B& color);
    void letGoOldStretches();
    void drawRun(SDL_Texture* tex, const Vertex* base, int numVertices, const int* indices, size_t count);
    std::unordered_map<StretchKey, Stretched, StretchKeyHash> stretched_;
    std::unordered_map<StretchKey, uint64_t, StretchKeyHash> stretchSeen_;  // when last drawn stretched
    void drawWithin(const DrawList& list, Color4B clear, const ClipRect* only);
    uint64_t frame_ = 0;
    std::vector<int> runIndices_;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target, owned
    SDL_Window* window_ = nullptr;
    SDL_Texture* captureTarget_ = nullptr;  // window captures, made on first use
    Stats stats_;
    bool software_ = false;
    bool outputScaled_ = false;
    float outputScale_ = 1.f;
    Vec2 outputOffset_;
    Vec2 outputSize_;
    std::vector<int> scratchIndices_;
    std::vector<Vertex> scratchVertices_;
};

}  // namespace engine
