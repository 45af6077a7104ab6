#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

bool Image::savePNG(const std::string& path) const {
    if (empty()) {
        SDL_SetError("empty image");
        return false;
    }
    // IMG_SavePNG only reads the surface; the cast drops a const SDL does not declare.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::optional<Image> Image::loadPNG(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    Image img(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&img.rgba[static_cast<size_t>(y) * s->w * 4], static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace engine
