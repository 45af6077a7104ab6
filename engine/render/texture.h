// A picture on the renderer: an SDL_Texture with its size in pixels.
//
// Textures are shared: the cache, sprites and labels hold std::shared_ptr<Texture>; draw lists
// carry plain `const Texture*` for the frame they describe. An SDL texture belongs to the
// SDL_Renderer that made it, and dies with it: when a renderer goes away every texture made by it
// is released (getSDLTexture() becomes null and it draws nothing) instead of dangling.
#pragma once

#include <cstdint>
#include <memory>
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
    };
    // `warmTexture`: the texture will be made by the software renderer, which takes its pixels'
    // memory when it is made: that memory is made resident here (pixel_memory::warm).
    static Prepared prepareFile(const std::string& fullPath, bool warmTexture = false);
    static std::shared_ptr<Texture> createWithPrepared(SDL_Renderer* renderer, const Prepared& prepared,
                                                       const std::string& fullPath);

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

    SDL_Texture* getSDLTexture() const { return texture_; }
    SDL_Renderer* getSDLRenderer() const { return renderer_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // False when every pixel is opaque (a JPEG, a PNG without transparent pixels): such a texture
    // can be copied without blending while its quads are fully opaque.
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
    uint64_t serial_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = true;
    std::string path_;
};

}  // namespace engine
