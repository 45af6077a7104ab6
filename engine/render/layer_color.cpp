#include "engine/render/layer_color.h"

#include <algorithm>
#include <cmath>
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

void ClippingRectangleNode::visit(DrawList& list, const AffineTransform& parentToWindow, uint32_t parentFlags) {
    if (!isVisible()) return;
    uint32_t flags = processParentFlags(parentToWindow, parentFlags);
    if (!enabled_) {
        visitChildrenAndSelf(list, flags);
        return;
    }
    const AffineTransform& m = getNodeToWindowTransform();
    const Rect& r = region_;
    Vec2 c[4] = {m.apply(r.origin), m.apply(Vec2(r.getMaxX(), r.getMinY())), m.apply(Vec2(r.getMaxX(), r.getMaxY())),
                 m.apply(Vec2(r.getMinX(), r.getMaxY()))};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Pixel edges round to the nearest pixel boundary, matching how the quads inside rasterise.
    int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    int ix1 = static_cast<int>(std::lround(x1)), iy1 = static_cast<int>(std::lround(y1));
    list.pushClip(ClipRect{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
    visitChildrenAndSelf(list, flags);
    list.popClip();
}

}  // namespace engine
