// A picture inside a texture page: the rectangle it occupies, whether it is stored turned, and
// where it sits inside its untrimmed original.
//
// Units are texture pixels, which are design points. `rect` is in the page with a top-left origin
// and has the picture's upright size; a rotated frame is stored turned 90 degrees clockwise, so in
// the page it covers rect.size.height x rect.size.width pixels from rect.origin. `offset` is how far
// the trimmed rectangle's centre lies from the original's centre (y up); `originalSize` is the size
// before transparent borders were trimmed, the size a sprite of this frame takes.
#pragma once

#include <memory>

#include "engine/core/types.h"
#include "engine/render/texture.h"

namespace engine {

class SpriteFrame {
public:
    SpriteFrame() = default;
    // A whole texture.
    explicit SpriteFrame(std::shared_ptr<Texture> texture);
    // originalSize zero means rect.size (nothing trimmed).
    SpriteFrame(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                Size originalSize = {});

    Texture* getTexture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& getTextureShared() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

    // Where the trimmed picture sits inside the original, bottom-left origin (y up).
    Rect trimmedRectInOriginal() const;
    // Normalised texture coordinates of the frame's corners as drawn upright: top-left,
    // top-right, bottom-right, bottom-left (the corner order of DrawList::addQuad).
    void cornerUVs(Vec2 (&uv)[4]) const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
