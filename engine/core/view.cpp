/*
 * Maps between window pixels and design points with one scale, which updateScale recomputes with
 * the visible size whenever either input size is set.
 */
#include "engine/core/view.h"

#include <new>

namespace engine {

View* View::create(const std::string& name) {
    View* view = new (std::nothrow) View(name);
    if (!view) return nullptr;
    view->updateScale();
    view->autorelease();
    return view;
}

void View::setFrameSize(float width, float height) {
    // Written as !(x > 0) so that NaN is refused as well; updateScale divides by these sizes.
    if (!(width > 0.f) || !(height > 0.f)) return;
    frameSize_ = {width, height};
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0.f) || !(height > 0.f)) return;
    designSize_ = {width, height};
    policy_ = policy;
    updateScale();
}

void View::updateScale() {
    // A 720 x 1600 frame with a 1080-wide design gives scale 2/3 and a visible size of 1080 x
    // 2400.
    scale_ = frameSize_.width / designSize_.width;
    visibleSize_ = {designSize_.width, frameSize_.height / scale_};
    ++generation_;
}

Vec2 View::windowToDesign(Vec2 pixel) const {
    return {pixel.x / scale_, (frameSize_.height - pixel.y) / scale_};
}

Vec2 View::designToWindow(Vec2 point) const {
    return {point.x * scale_, frameSize_.height - point.y * scale_};
}

AffineTransform View::designToWindowTransform() const {
    return {scale_, 0.f, 0.f, -scale_, 0.f, frameSize_.height};
}

}  // namespace engine
