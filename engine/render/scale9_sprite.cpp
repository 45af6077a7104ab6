#include "engine/render/scale9_sprite.h"

#include <algorithm>
#include <new>

#include "engine/render/node_factory.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {

using detail::finishCreate;

Scale9Sprite* Scale9Sprite::create() {
    return finishCreate(new (std::nothrow) Scale9Sprite(), [](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    return finishCreate(new (std::nothrow) Scale9Sprite(),
                        [&](Scale9Sprite* s) { return s->initWithFile(file, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(const SpriteFrame* frame, const Rect& capInsets) {
    return finishCreate(new (std::nothrow) Scale9Sprite(),
                        [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    auto tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    SpriteFrame frame(std::move(tex));
    return initWithSpriteFrame(&frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(const SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !frame->getTexture() || !init()) return false;
    setSpriteFrame(*frame, capInsets);
    return true;
}

void Scale9Sprite::setSpriteFrame(const SpriteFrame& frame, const Rect& capInsets) {
    frame_ = frame;
    capInsets_ = capInsets;
    gridDirty_ = true;
    drawChanged();
    if (!sizeSet_) Node::setContentSize(frame_.getOriginalSize());
}

bool Scale9Sprite::setSpriteFrame(const std::string& frameName) {
    const SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) return false;
    setSpriteFrame(*f, capInsets_);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    if (capInsets == capInsets_) return;
    capInsets_ = capInsets;
    gridDirty_ = true;
    drawChanged();
}

Rect Scale9Sprite::getCapInsets() const {
    if (capInsets_.size.width > 0.f || capInsets_.size.height > 0.f || capInsets_.origin.x > 0.f ||
        capInsets_.origin.y > 0.f) {
        return capInsets_;
    }
    Size o = frame_.getOriginalSize();
    return Rect(o.width / 3.f, o.height / 3.f, o.width / 3.f, o.height / 3.f);
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    if (enabled == scale9Enabled_) return;
    scale9Enabled_ = enabled;
    gridDirty_ = true;
    drawChanged();
}

void Scale9Sprite::setContentSize(const Size& size) {
    sizeSet_ = true;
    if (size == getContentSize()) return;
    Node::setContentSize(size);
    gridDirty_ = true;
}

namespace {
// Cuts [0, extent] of the picture at the two caps and places the cuts over [0, target]: caps keep
// their size, shrinking in proportion when they do not fit.
void sliceAxis(float extent, float capLow, float capHigh, float target, float (&dst)[4], float (&src)[4]) {
    capLow = std::clamp(capLow, 0.f, extent);
    capHigh = std::clamp(capHigh, 0.f, extent - capLow);
    float lo = capLow, hi = capHigh;
    if (lo + hi > target) {
        float k = (lo + hi) > 0.f ? target / (lo + hi) : 0.f;
        lo *= k;
        hi *= k;
    }
    dst[0] = 0.f;
    dst[1] = lo;
    dst[2] = target - hi;
    dst[3] = target;
    float inv = extent > 0.f ? 1.f / extent : 0.f;
    src[0] = 0.f;
    src[1] = capLow * inv;
    src[2] = (extent - capHigh) * inv;
    src[3] = 1.f;
}
}  // namespace

void Scale9Sprite::updateGrid() {
    gridDirty_ = false;
    frame_.cornerUVs(uvCorner_);
    const Size& cs = getContentSize();
    const Rect& r = frame_.getRect();  // the trimmed picture
    Size orig = frame_.getOriginalSize();
    if (!scale9Enabled_) {
        float d[4] = {0.f, 0.f, cs.width, cs.width}, s[4] = {0.f, 0.f, 1.f, 1.f};
        std::copy(d, d + 4, xs_);
        std::copy(s, s + 4, us_);
        float dy[4] = {0.f, 0.f, cs.height, cs.height}, sv[4] = {1.f, 1.f, 0.f, 0.f};
        std::copy(dy, dy + 4, ys_);
        std::copy(sv, sv + 4, vs_);
        return;
    }
    // Insets are in the original's space; move them into the trimmed picture's.
    Rect centre = getCapInsets();
    Rect trim = frame_.trimmedRectInOriginal();
    float trimTop = orig.height - trim.getMaxY();  // trimmed rect's top edge, from the original's top
    float left = centre.getMinX() - trim.getMinX();
    float right = trim.getMaxX() - centre.getMaxX();
    float top = centre.getMinY() - trimTop;
    float bottom = (trimTop + r.size.height) - centre.getMaxY();
    sliceAxis(r.size.width, left, right, cs.width, xs_, us_);
    // Rows bottom to top in node space; the picture's bottom cap is the first.
    float ysrc[4];
    sliceAxis(r.size.height, bottom, top, cs.height, ys_, ysrc);
    for (int i = 0; i < 4; ++i) vs_[i] = 1.f - ysrc[i];
}

void Scale9Sprite::draw(DrawList& list, const AffineTransform& m, const Color4B& displayed) {
    const Texture* tex = frame_.getTexture();
    if (!tex || displayed.a == 0) return;
    if (gridDirty_) updateGrid();
    Vec2 p[4][4];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) p[j][i] = m.apply(Vec2(xs_[i], ys_[j]));
    }
    // A point of the picture (s across from the left, t down from the top) in texture coordinates;
    // the frame's corners span a parallelogram, which also covers pictures stored turned.
    const Vec2 o = uvCorner_[0], du = uvCorner_[1] - uvCorner_[0], dv = uvCorner_[3] - uvCorner_[0];
    auto uvAt = [&](float s, float t) { return o + du * s + dv * t; };
    for (int j = 0; j < 3; ++j) {
        if (ys_[j + 1] - ys_[j] <= 0.f) continue;
        for (int i = 0; i < 3; ++i) {
            if (xs_[i + 1] - xs_[i] <= 0.f) continue;
            Vertex v[4];
            v[0] = {p[j + 1][i], displayed, uvAt(us_[i], vs_[j + 1])};
            v[1] = {p[j + 1][i + 1], displayed, uvAt(us_[i + 1], vs_[j + 1])};
            v[2] = {p[j][i + 1], displayed, uvAt(us_[i + 1], vs_[j])};
            v[3] = {p[j][i], displayed, uvAt(us_[i], vs_[j])};
            list.addQuad(tex, v);
        }
    }
}

}  // namespace engine
