#include "engine/render/layer_color.h"

#include <new>

#include "engine/core/director.h"
#include "engine/render/node_factory.h"

namespace engine {

using detail::finishCreate;

LayerColor* LayerColor::create() {
    return finishCreate(new (std::nothrow) LayerColor(), [](LayerColor* l) { return l->init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getVisibleSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return finishCreate(new (std::nothrow) LayerColor(),
                        [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() {
    Size s = Director::getInstance()->getVisibleSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Node::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(DrawList& list, const AffineTransform& m, const Color4B& displayed) {
    const Size& cs = getContentSize();
    if (displayed.a == 0 || cs.width <= 0.f || cs.height <= 0.f) return;
    Vertex v[4];
    v[0] = {m.apply(Vec2(0.f, cs.height)), displayed, {}};
    v[1] = {m.apply(Vec2(cs.width, cs.height)), displayed, {}};
    v[2] = {m.apply(Vec2(cs.width, 0.f)), displayed, {}};
    v[3] = {m.apply(Vec2(0.f, 0.f)), displayed, {}};
    list.addQuad(nullptr, v);
}

ClippingRectangleNode* ClippingRectangleNode::create() {
    return finishCreate(new (std::nothrow) ClippingRectangleNode(),
                        [](ClippingRectangleNode* n) { return n->init(); });
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    auto* n = create();
    if (n) n->setClippingRegion(clippingRegion);
    return n;
}

bool ClippingRectangleNode::init() { return Node::init(); }

void ClippingRectangleNode::setClippingRegion(const Rect& region) {
    if (region == region_) return;
    region_ = region;
    drawChanged();
}

void ClippingRectangleNode::setClippingEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    drawChanged();
}

void ClippingRectangleNode::visit(DrawList& list, const AffineTransform& parentToWindow, uint32_t parentFlags) {
    visitClipped(list, parentToWindow, parentFlags, enabled_ ? &region_ : nullptr);
}

}  // namespace engine
