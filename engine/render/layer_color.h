// Untextured nodes: a solid colour rectangle, and a node that clips its subtree to a rectangle.
#pragma once

#include "engine/core/node.h"

namespace engine {

// A rectangle of its content size (default: the visible size) in its colour and opacity.
class LayerColor : public Node {
public:
    static LayerColor* create();
    // The colour's alpha becomes the opacity.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(DrawList& list, const AffineTransform& nodeToWindow, const Color4B& displayed) override;

protected:
    LayerColor() = default;
};

// Clips its own drawing and its subtree to `clippingRegion`, a rectangle in its own space (the
// axis-aligned window bounds of it when the node is rotated). Nested clipping nodes intersect.
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    bool init() override;

    void setClippingRegion(const Rect& region);
    const Rect& getClippingRegion() const { return region_; }
    // Off: draws like a plain node.
    void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const { return enabled_; }

    void visit(DrawList& list, const AffineTransform& parentToWindow, uint32_t parentFlags) override;

protected:
    ClippingRectangleNode() = default;

private:
    Rect region_;
    bool enabled_ = true;
};

}  // namespace engine
