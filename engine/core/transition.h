// Scene transitions. A transition is handed to Director::replaceScene / pushScene in place of
// the scene it brings in; the scene stack holds the incoming scene itself, never the transition.
//
// TransitionFade(d, scene, colour), frame by frame (the director advances it in the scene-switch
// step of each frame, by that frame's dt; "elapsed" is the time since the frame it started on):
//
//   frame                      drawn                              callbacks, in this order
//   start (elapsed 0)          old scene, colour at alpha 0       old->onExitTransitionDidStart
//   0 < elapsed < d/2          old scene, alpha 255*elapsed/(d/2)
//   first with elapsed >= d/2  new scene, alpha 255 - 255*(elapsed-d/2)/(d/2)
//                                                                 old->onExit, old->cleanup (if it
//                                                                 left the stack), new->onEnter
//   first with elapsed >= d    new scene, no colour               new->onEnterTransitionDidFinish
//
// The running scene is the old one until the midpoint and the new one from then on. Touches and
// keys are not dispatched while the transition lasts. A scene switch asked for during a
// transition waits until it has finished. Without an old scene the first half shows the colour
// over nothing.
#pragma once

#include "engine/core/scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    Scene* getInScene() const { return inScene_; }
    float getDuration() const { return duration_; }

    // Alpha (0-255) of the colour drawn over the scene, for the given elapsed time.
    virtual uint8_t overlayAlpha(double elapsed) const = 0;
    virtual Color3B overlayColor() const = 0;

protected:
    bool initWithDuration(float duration, Scene* scene);
    Scene* inScene_ = nullptr;
    float duration_ = 0.f;
};

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    std::string sceneName() const override { return "TransitionFade"; }

    uint8_t overlayAlpha(double elapsed) const override;
    Color3B overlayColor() const override { return color_; }

private:
    TransitionFade() = default;
    bool initWithColor(float duration, Scene* scene, const Color3B& color);
    Color3B color_ = Color3B::BLACK;
};

}  // namespace engine
