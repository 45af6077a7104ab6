/*
 * Describes a picture's place in its texture page and does the geometry that sprites need from it.
 * The constructors settle the original size, trimmedRectInOriginal uses it to place the picture
 * with y up, and cornerUVs maps the page rectangle, with y down, to normalised coordinates.
 */
#include "engine/render/sprite_frame.h"

namespace engine {

SpriteFrame::SpriteFrame(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
    if (texture_) {
        rect_ = Rect(Vec2(), texture_->getContentSize());
        originalSize_ = rect_.size;
    }
}

SpriteFrame::SpriteFrame(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated, Vec2 offset,
                         Size originalSize)
    : texture_(std::move(texture)), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {
    if (originalSize_.width <= 0.f || originalSize_.height <= 0.f) originalSize_ = rect_.size;
}

Rect SpriteFrame::trimmedRectInOriginal() const {
    // Half the trimmed space plus the offset: an original width of 100, a picture width of 60 and
    // an offset of 5 give x = 20 + 5 = 25.
    float x = (originalSize_.width - rect_.size.width) * 0.5f + offset_.x;
    float y = (originalSize_.height - rect_.size.height) * 0.5f + offset_.y;
    return Rect(x, y, rect_.size.width, rect_.size.height);
}

void SpriteFrame::cornerUVs(Vec2 (&uv)[4]) const {
    float tw = texture_ ? static_cast<float>(texture_->getPixelsWide()) : 1.f;
    float th = texture_ ? static_cast<float>(texture_->getPixelsHigh()) : 1.f;
    if (tw <= 0.f) tw = 1.f;
    if (th <= 0.f) th = 1.f;
    float x = rect_.origin.x, y = rect_.origin.y;
    if (!rotated_) {
        float l = x / tw, r = (x + rect_.size.width) / tw;
        float t = y / th, b = (y + rect_.size.height) / th;
        uv[0] = {l, t};
        uv[1] = {r, t};
        uv[2] = {r, b};
        uv[3] = {l, b};
        return;
    }
    // Turned clockwise in the page: the picture's top edge runs down the region's right side.
    float l = x / tw, r = (x + rect_.size.height) / tw;
    // Width and height trade places in the page. In a 128 x 128 page, a 64 x 32 picture at (32,16)
    // spans u 0.25 to 0.5 and v 0.125 to 0.625.
    float t = y / th, b = (y + rect_.size.width) / th;
    uv[0] = {r, t};  // picture top-left
    uv[1] = {r, b};  // picture top-right
    uv[2] = {l, b};  // picture bottom-right
    uv[3] = {l, t};  // picture bottom-left
}

}  // namespace engine
