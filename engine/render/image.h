// A CPU-side RGBA picture: what the renderer reads back and what image tests compare.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom, bytes R, G, B, A

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    Color4B pixel(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void setPixel(int x, int y, Color4B c) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }

    // PNG through SDL_image. savePNG creates no folders; both return false / nullopt with the
    // reason in SDL_GetError().
    bool savePNG(const std::string& path) const;
    static std::optional<Image> loadPNG(const std::string& path);
};

}  // namespace engine
