// A short cover between two scenes: the splash picture for about 0.2 s of engine time, during
// which the next scene gets its two deferred build stages, and in the middle an interstitial when
// one is wanted and ready (the cover's timer stops while the ad is up). Then the switch, with
// the fade. The only place the game shows interstitials.
#pragma once

#include "app/BaseScene.h"

class SceneAdTransition : public BaseScene {
public:
    std::string sceneName() const override { return "SceneAdTransition"; }
    static constexpr float COVER_TIME = 0.2f;
    static constexpr float STATE1_AT = 0.15f;  // time left when initState1 runs
    static constexpr float AD_AT = 0.1f;       // time left at the ad step
    static constexpr float STATE2_AT = 0.05f;  // time left when initState2 runs
    static constexpr const char* kCoverPicture = "sprites/splash.png";

    // Mode 1: replaces the running scene with `next`. Null when init fails.
    static SceneAdTransition* createReplaceScene(BaseScene* next, bool showAd);
    // Mode 0: pushes `next` over the running scene.
    static SceneAdTransition* createPushScene(BaseScene* next, bool showAd);

    ~SceneAdTransition() override;

    bool init(BaseScene* next, int mode, bool showAd);
    void onEnterTransitionDidFinish() override;
    void cleanup() override;
    void update(float dt) override;

    void onAdClose();
    void goNextScene();

    int getMode() const { return _mode; }
    bool isSwitched() const { return _isSwitched; }
    bool isAdDone() const { return _isAdDone; }
    bool isState1Done() const { return _isState1Done; }
    bool isState2Done() const { return _isState2Done; }
    float getTimeLeft() const { return _timeLeft; }

private:
    using BaseScene::init;

    int _mode = 1;
    BaseScene* _nextScene = nullptr;
    bool _isSwitched = false;
    bool _isAdDone = true;
    bool _isState1Done = false;
    bool _isState2Done = false;
    float _timeLeft = COVER_TIME;
};
