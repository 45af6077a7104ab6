// The texture cache: one Texture per image file, shared by every sprite that shows it.
//
// Keys are full paths (resolved through FileUtils' search paths), so "bg.jpg" and the full path of
// the same file find one entry. Textures need the SDL_Renderer that draws them: the platform sets
// it at startup (setRenderer), before the first image is loaded. Main thread only.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

struct SDL_Renderer;

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // Setting a different renderer drops every cached texture (they belong to the old one).
    void setRenderer(SDL_Renderer* renderer);
    SDL_Renderer* getRenderer() const { return renderer_; }

    // The texture of an image file (PNG or JPEG), loaded on first use. Null when the file is
    // missing or unreadable or no renderer is set; the reason is logged once per path.
    std::shared_ptr<Texture> addImage(const std::string& path);
    // Starts decoding an image file on a thread of its own, so that the addImage that needs it
    // later only uploads it (and waits for the decode if it has not finished): a large picture
    // wanted in a few frames' time is decoded without holding up a frame. A cached or already
    // prefetched path, or a missing file, does nothing.
    void prefetch(const std::string& path);
    // The prefetched picture is not wanted after all: its pixels go once decoded, without
    // waiting for the decode here.
    void cancelPrefetch(const std::string& path);
    // A cached texture, or null (never loads).
    std::shared_ptr<Texture> getTextureForKey(const std::string& path) const;
    bool removeTextureForKey(const std::string& path);
    void removeTexture(const Texture* texture);
    // Drops textures that nothing outside the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    size_t size() const { return textures_.size(); }

    ~TextureCache();

private:
    TextureCache() = default;
    void dropPrefetched();
    void dropFinishedDiscards();
    std::string keyFor(const std::string& path) const;

    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, bool> reportedFailures_;
    std::unordered_map<std::string, std::future<Texture::Prepared>> prefetched_;
    std::vector<std::future<Texture::Prepared>> discarded_;  // cancelled, still decoding
};

}  // namespace engine
