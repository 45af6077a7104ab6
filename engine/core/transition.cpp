/*
 * Holds the incoming scene for the length of a transition and works out the fade's colour strength
 * from elapsed time alone, so overlayAlpha keeps no state between frames.
 */
#include "engine/core/transition.h"

#include <cmath>
#include <new>

namespace engine {

TransitionScene::~TransitionScene() {
    if (inScene_) inScene_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    // Balanced by the release in the destructor; a failed init returns before this, leaving
    // inScene_ null.
    scene->retain();
    inScene_ = scene;
    duration_ = duration > 0.f ? duration : 0.f;
    return true;
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new (std::nothrow) TransitionFade();
    if (t && t->initWithColor(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionFade::initWithColor(float duration, Scene* scene, const Color3B& color) {
    if (!initWithDuration(duration, scene)) return false;
    color_ = color;
    return true;
}

uint8_t TransitionFade::overlayAlpha(double elapsed) const {
    double half = duration_ / 2.0;
    // Avoids dividing by zero. With a duration of 1, elapsed 0.25 and 0.75 both give 0.5, rounded
    // to 128.
    if (half <= 0.0) return 0;
    double a = elapsed < half ? elapsed / half : 1.0 - (elapsed - half) / half;
    if (a <= 0.0) return 0;
    if (a >= 1.0) return 255;
    return static_cast<uint8_t>(std::lround(a * 255.0));
}

}  // namespace engine
