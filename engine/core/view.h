// The view: the window's frame in pixels and the design resolution that maps design points to
// window pixels.
//
// Fixed-width policy: scale = frame width / design width, so the design width always fills the
// window; the visible size in design points is (design width, frame height / scale) and the
// visible origin is (0, 0). Design points have y up from the bottom-left corner of the window,
// window pixels y down from its top-left corner.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/types.h"

namespace engine {

enum class ResolutionPolicy { FixedWidth };

class View : public Ref {
public:
    // A view without a window (headless runs and tests); platforms subclass View for theirs.
    static View* create(const std::string& name);

    const std::string& getViewName() const { return name_; }
    void setViewName(const std::string& name) { name_ = name; }

    // Pixels. Default 1080 x 1920.
    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // Window pixels per design point.
    float getScale() const { return scale_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {0.f, 0.f}; }

    Vec2 windowToDesign(Vec2 pixel) const;
    Vec2 designToWindow(Vec2 point) const;
    // Design points -> window pixels, as an affine transform (y flipped).
    AffineTransform designToWindowTransform() const;
    // Changes each time the frame size or design resolution changes.
    unsigned generation() const { return generation_; }

    // Called by the platform when the window should close; nothing in the core.
    virtual void end() {}

protected:
    View() = default;
    explicit View(std::string name) : name_(std::move(name)) {}

private:
    void updateScale();

    std::string name_;
    Size frameSize_{1080.f, 1920.f};
    Size designSize_{1080.f, 1920.f};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    float scale_ = 1.f;
    Size visibleSize_{1080.f, 1920.f};
    unsigned generation_ = 0;
};

}  // namespace engine
