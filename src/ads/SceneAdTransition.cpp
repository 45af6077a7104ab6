/*
 * Covers the screen with a picture while the next scene is built, then switches to it. update()
 * counts the remaining time down and runs each step once, when its threshold is passed. Showing an
 * interstitial unschedules the update until onAdClose() schedules it again, so the countdown
 * stands still meanwhile. The next scene is retained from init() to the destructor.
 */
#include "ads/SceneAdTransition.h"

#include "ads/AdsManager.h"
#include "app/ScreenUtils.h"
#include "engine/render/sprite.h"

SceneAdTransition* SceneAdTransition::createReplaceScene(BaseScene* next, bool showAd) {
    return engine::createRef<SceneAdTransition>(next, 1, showAd);
}

SceneAdTransition* SceneAdTransition::createPushScene(BaseScene* next, bool showAd) {
    return engine::createRef<SceneAdTransition>(next, 0, showAd);
}

SceneAdTransition::~SceneAdTransition() {
    // Null when init() returned before storing the scene.
    if (_nextScene) _nextScene->release();
}

bool SceneAdTransition::init(BaseScene* next, int mode, bool showAd) {
    if (!next || !BaseScene::init()) return false;
    _nextScene = next;
    _nextScene->retain();
    _mode = mode;
    _isSwitched = false;
    _isAdDone = !showAd;
    _isState1Done = false;
    _isState2Done = false;
    _timeLeft = COVER_TIME;
    createBackground();
    if (engine::Sprite* splash = engine::Sprite::create(kCoverPicture)) {
        splash->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        splash->setPosition(ScreenUtils::middle());
        addChild(splash, 0);
    }
    return true;
}

void SceneAdTransition::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    scheduleUpdate();
}

void SceneAdTransition::cleanup() { BaseScene::cleanup(); }

void SceneAdTransition::update(float dt) {
    _timeLeft -= dt;
    // A long frame can pass several thresholds: with dt 0.3 the time falls from 0.2 to -0.1 and
    // both stages run in this one call, still in order.
    if (_timeLeft < STATE1_AT && !_isState1Done) {
        _isState1Done = true;
        _nextScene->initState1();
    }
    if (!_isState2Done && _timeLeft < STATE2_AT) {
        _isState2Done = true;
        _nextScene->initState2();
    }
    if (_isAdDone) {
        if (!_isSwitched && _timeLeft <= 0.f) goNextScene();
        return;
    }
    if (_timeLeft < AD_AT) {
        // Set before the readiness check, so the ad is tried once; when none is ready, the switch
        // is left to a later update.
        _isAdDone = true;
        AdsManager* ads = AdsManager::getInstance();
        if (ads->isInterstitialReady()) {
            // Stopped before the ad is shown: if the close callback came inside
            // showInterstitial(), the reverse order would cancel the update onAdClose() had just
            // scheduled.
            unscheduleUpdate();
            ads->setInterstitalCloseCallback([this] { onAdClose(); });
            ads->showInterstitial();
        }
    }
}

void SceneAdTransition::onAdClose() {
    AdsManager::getInstance()->setInterstitalCloseCallback(nullptr);
    scheduleUpdate();
}

void SceneAdTransition::goNextScene() {
    _isSwitched = true;
    if (_mode == 1) BaseScene::replaceScene(_nextScene, true);
    else BaseScene::pushScene(_nextScene, true);
}
