// A picture on the renderer: an SDL_Texture with its size in pixels.
//
// Textures are shared: the cache, sprites and labels hold std::shared_ptr<Texture>; draw lists
// carry plain `const Texture*` for the frame they describe. An SDL texture belongs to the
// SDL_Renderer that made it, and dies with it: when a renderer goes away every texture made by it
// is released (getSDLTexture() becomes null and it draws nothing) instead of dangling.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct Image;

class Texture : public std::enable_shared_from_this<Texture> {
public:
    // All return null on failure, with the reason in SDL_GetError(). `renderer` must not be null.
    // From a file: decoded now, at the picture scale (picture_scale.h).
    static std::shared_ptr<Texture> createWithFile(SDL_Renderer* renderer, const std::string& fullPath);
    static std::shared_ptr<Texture> createWithSurface(SDL_Renderer* renderer, SDL_Surface* surface);
    static std::shared_ptr<Texture> createWithImage(SDL_Renderer* renderer, const Image& image);

    // An image file made ready to upload: its pixels in the layout textures take, and whether any
    // is transparent. Preparing is the costly part (decoding, converting, scanning) and may run
    // on any thread; only the main thread uploads (createWithPrepared).
    struct Prepared {
        std::shared_ptr<SDL_Surface> pixels;  // null when the file could not be decoded
        bool hasAlpha = true;
        std::string error;
        int fileWidth = 0;  // the file's own size; `pixels` may be smaller (scaled down)
        int fileHeight = 0;
    };
    // `warmTexture`: the texture will be made by the software renderer, which takes its pixels'
    // memory when it is made: that memory is made resident here (pixel_memory::warm).
    // `scale`: the picture is averaged down to that fraction of its size (1: as it is).
    static Prepared prepareFile(const std::string& fullPath, bool warmTexture = false, float scale = 1.f);

    // A file's picture decoded on the texture cache's job thread, or by whoever wants it first:
    // take() decodes it at once when the job has not started yet (the job then does nothing),
    // and otherwise waits for the job.
    class Decode {
    public:
        Decode(std::string fullPath, float scale, bool warm)
            : path_(std::move(fullPath)), scale_(scale), warm_(warm) {}
        void run();  // the job
        Prepared take();
        float scale() const { return scale_; }

    private:
        std::string path_;
        float scale_;
        bool warm_;
        std::mutex mutex_;
        std::condition_variable finished_;
        bool started_ = false, done_ = false, taken_ = false;
        Prepared result_;
    };

    // A file's picture of `width` x `height` pixels (its header's size), made when it is first
    // drawn (drawable()); from `decode` when given, otherwise decoded then.
    static std::shared_ptr<Texture> createForFile(SDL_Renderer* renderer, const std::string& fullPath, int width,
                                                  int height, std::shared_ptr<Decode> decode = nullptr);
    static std::shared_ptr<Texture> createWithPrepared(SDL_Renderer* renderer, const Prepared& prepared,
                                                       const std::string& fullPath);

    // A picture of `width` x `height` pixels painted when it is first drawn (drawable()): `paint`
    // returns a surface of that size (null when it cannot), which is uploaded and freed. A text's
    // picture is made this way, so that frames nobody rasterises (headless) never paint it.
    using Painter = std::function<SDL_Surface*()>;
    static std::shared_ptr<Texture> createPainted(SDL_Renderer* renderer, int width, int height, Painter paint);

    // A prepared picture uploaded a band of rows at a time (main thread), so that a large one
    // is spread over frames: step() until done(), then take() the texture. Failed (null
    // prepared pixels, no renderer) from the start or at a step: take() is null, SDL_GetError
    // says why.
    class Upload {
    public:
        Upload(SDL_Renderer* renderer, Prepared prepared, std::string fullPath);
        ~Upload();
        Upload(const Upload&) = delete;
        Upload& operator=(const Upload&) = delete;
        // Uploads up to `rows` more rows; false once failed.
        bool step(int rows);
        bool done() const { return failed_ || rows_ >= height_; }
        int rowBytes() const;
        std::shared_ptr<Texture> take();

    private:
        SDL_Renderer* renderer_;
        int width_ = 0;
        int height_ = 0;
        Prepared prepared_;
        std::string path_;
        SDL_Texture* texture_ = nullptr;
        int rows_ = 0;
        bool failed_ = false;
        std::string error_;
    };

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The SDL texture as it is now: null for a file's or a painted picture not drawn yet, and
    // once released.
    SDL_Texture* getSDLTexture() const { return texture_; }
    // Its renderer went away (releaseAllFor): it draws nothing from then on.
    bool isReleased() const { return released_; }
    // The SDL texture to draw with. A file's picture is made here when it has not been yet, or
    // made again when the picture scale has changed since (a resized window): once, at the size
    // it is drawn. Null when it cannot be made (logged once) or was released.
    SDL_Texture* drawable() const;
    SDL_Renderer* getSDLRenderer() const { return renderer_; }
    // The picture's own size (a file's: as in the file), which texture coordinates are relative to.
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The size the SDL texture has (a file's picture: scaled to the window; 0 before it is made).
    int storedWide() const { return storedWidth_; }
    int storedHigh() const { return storedHeight_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // False when every pixel is opaque (a JPEG, a PNG without transparent pixels): such a texture
    // can be copied without blending while its quads are fully opaque. Known once it is made.
    bool hasAlpha() const { return hasAlpha_; }
    // The file it was loaded from ("" for generated textures).
    const std::string& getPath() const { return path_; }
    // Unique for the process: a new texture may reuse a freed one's address, never its serial.
    uint64_t serial() const { return serial_; }

    // Releases the SDL textures of every Texture made by `renderer`; called before it is destroyed.
    static void releaseAllFor(SDL_Renderer* renderer);
    // Whether `texture` is a Texture that still exists: a draw list kept across a change of the
    // scene may name textures freed since, which the renderer then skips.
    static bool isLive(const Texture* texture);

private:
    Texture();
    static std::shared_ptr<Texture> wrap(SDL_Renderer* renderer, SDL_Texture* texture, int w, int h, bool alpha);
    // Makes a file's picture at the current picture scale; false when it cannot.
    bool make() const;
    // prepareFile without waiting for its turn: for the main thread's own decodes.
    static Prepared decodeFile(const std::string& fullPath, bool warmTexture, float scale);
    uint64_t serial_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string path_;
    // Made on demand (drawable()), so kept mutable: draw lists hold const textures.
    mutable SDL_Texture* texture_ = nullptr;
    mutable int storedWidth_ = 0;
    mutable int storedHeight_ = 0;
    mutable bool hasAlpha_ = true;
    mutable bool fromFile_ = false;  // made (and made again) from path_
    mutable bool released_ = false;
    mutable bool failed_ = false;
    mutable std::shared_ptr<Decode> decode_;
    mutable Painter painter_;  // until the picture is painted
};

}  // namespace engine
