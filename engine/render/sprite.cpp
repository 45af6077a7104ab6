#include "engine/render/sprite.h"

#include <new>
#include <utility>

#include "engine/render/node_factory.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {

using detail::finishCreate;

Sprite* Sprite::create() {
    return finishCreate(new (std::nothrow) Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite* Sprite::createWithSpriteFrame(const SpriteFrame* frame) {
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    Rect whole(Vec2(), texture->getContentSize());
    return createWithTexture(std::move(texture), whole, false);
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated) {
    return finishCreate(new (std::nothrow) Sprite(),
                        [&](Sprite* s) { return s->initWithTexture(std::move(texture), rect, rotated); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    auto tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    Rect whole(Vec2(), tex->getContentSize());
    return initWithTexture(std::move(tex), whole, false);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    auto tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    return initWithTexture(std::move(tex), rect, false);
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

bool Sprite::initWithSpriteFrame(const SpriteFrame* frame) {
    if (!frame || !frame->getTexture() || !init()) return false;
    setSpriteFrame(*frame);
    return true;
}

bool Sprite::initWithTexture(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) return false;
    setSpriteFrame(SpriteFrame(std::move(texture), rect, rotated));
    return true;
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
    frame_ = frame;
    quadDirty_ = true;
    drawChanged();
    Node::setContentSize(frame_.getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (const SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) setSpriteFrame(*f);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == frame_.getTexture() && frame->getRect() == frame_.getRect() &&
           frame->isRotated() == frame_.isRotated();
}

void Sprite::setTexture(const std::string& file) {
    if (auto tex = TextureCache::getInstance()->addImage(file)) setTexture(std::move(tex));
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    if (!texture) {
        frame_ = SpriteFrame();
        quadDirty_ = true;
        drawChanged();
        return;
    }
    if (texture.get() == frame_.getTexture()) return;
    setSpriteFrame(SpriteFrame(std::move(texture)));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    setSpriteFrame(SpriteFrame(frame_.getTextureShared(), rect, rotated, Vec2(), untrimmedSize));
}

void Sprite::setFlippedX(bool flipped) {
    if (flipped == flippedX_) return;
    flippedX_ = flipped;
    quadDirty_ = true;
    drawChanged();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipped == flippedY_) return;
    flippedY_ = flipped;
    quadDirty_ = true;
    drawChanged();
}

void Sprite::setContentSize(const Size& size) {
    if (size == getContentSize()) return;
    Node::setContentSize(size);
    quadDirty_ = true;
}

void Sprite::updateQuad() {
    quadDirty_ = false;
    const Size& cs = getContentSize();
    Size orig = frame_.getOriginalSize();
    float sx = orig.width > 0.f ? cs.width / orig.width : 0.f;
    float sy = orig.height > 0.f ? cs.height / orig.height : 0.f;
    Rect t = frame_.trimmedRectInOriginal();
    float x0 = t.getMinX() * sx, x1 = t.getMaxX() * sx;
    float y0 = t.getMinY() * sy, y1 = t.getMaxY() * sy;
    if (flippedX_) {
        float a = cs.width - x1, b = cs.width - x0;
        x0 = a;
        x1 = b;
    }
    if (flippedY_) {
        float a = cs.height - y1, b = cs.height - y0;
        y0 = a;
        y1 = b;
    }
    local_[0] = {x0, y1};
    local_[1] = {x1, y1};
    local_[2] = {x1, y0};
    local_[3] = {x0, y0};
    frame_.cornerUVs(uv_);
    if (flippedX_) {
        std::swap(uv_[0], uv_[1]);
        std::swap(uv_[3], uv_[2]);
    }
    if (flippedY_) {
        std::swap(uv_[0], uv_[3]);
        std::swap(uv_[1], uv_[2]);
    }
}

void Sprite::draw(DrawList& list, const AffineTransform& m, const Color4B& displayed) {
    const Texture* tex = frame_.getTexture();
    if (!tex || displayed.a == 0) return;
    const Size& cs = getContentSize();
    if (cs.width <= 0.f || cs.height <= 0.f) return;
    if (quadDirty_) updateQuad();
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = m.apply(local_[i]);
        v[i].color = displayed;
        v[i].uv = uv_[i];
    }
    list.addQuad(tex, v);
}

}  // namespace engine
