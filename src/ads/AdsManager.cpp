/*
 * Passes the game's ad requests to the network adapters in the order they were added. Ready checks
 * and shows stop at the first adapter that qualifies, while hiding the banner and setting
 * callbacks go through the whole list. The manager schedules its own update, which runs down the
 * interstitial period and steps the adapters. Add adapters before setting callbacks, because a
 * callback reaches only those already in the list.
 */
#include "ads/AdsManager.h"

#include <new>

#include "engine/core/director.h"
#include "engine/harness/report.h"

AdsManager* AdsManager::_instance = nullptr;
AdsManager::Counters& AdsManager::counts() { return engine::RunReport::instance().state<Counters>(); }

AdsManager* AdsManager::getInstance() {
    if (!_instance) _instance = new (std::nothrow) AdsManager();
    return _instance;
}

void AdsManager::destroyInstance() {
    if (!_instance) return;
    AdsManager* old = _instance;
    // Cleared before the release, so code that runs during teardown finds no instance rather than
    // a dying one.
    _instance = nullptr;
    old->release();
}

AdsManager::AdsManager() {
    engine::Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0,
                                                                    false);
}

AdsManager::~AdsManager() {
    // The scheduled lambda holds a raw this, so it must be removed before the object goes.
    if (engine::Director* director = engine::Director::instanceIfAny()) {
        director->getScheduler()->unscheduleUpdate(this);
    }
    for (iAds* ads : _adsList) delete ads;
}

void AdsManager::addAds(iAds::ADSTYPE type) {
    if (type != iAds::ADMOB && type != iAds::UNITY) return;
    _adsList.push_back(new iAds(type));
}

void AdsManager::update(float dt) {
    // May end just below zero (0.01 left and dt 0.016 gives -0.006), which the > 0 tests treat as
    // elapsed.
    if (_interstitialCountdown > 0.f) _interstitialCountdown -= dt;
    for (iAds* ads : _adsList) ads->update(dt);
}

bool AdsManager::isInterstitialReady() {
    if (_interstitialCountdown > 0.f) return false;
    for (iAds* ads : _adsList) {
        if (ads->isInterstitialReady()) return true;
    }
    return false;
}

void AdsManager::showInterstitial() {
    for (iAds* ads : _adsList) {
        if (ads->isInterstitialReady()) {
            // Restarts the full period: with 30 set, isInterstitialReady() stays false until 30
            // seconds of dt have passed. A later setPeriodInterstitial() does not alter a
            // countdown already running.
            _interstitialCountdown = _periodInterstitial;
            ++counts().interstitialsShown;
            ads->showInterstitial();
            return;
        }
    }
}

bool AdsManager::isVideoReady() {
    for (iAds* ads : _adsList) {
        if (ads->isVideoReady()) return true;
    }
    return false;
}

void AdsManager::showVideo() {
    for (iAds* ads : _adsList) {
        if (ads->isVideoReady()) {
            ++counts().videosShown;
            ads->showVideo();
            return;
        }
    }
}

void AdsManager::showBanner() {
    for (iAds* ads : _adsList) {
        if (ads->hasBanner()) {
            ads->showBanner();
            return;
        }
    }
}

void AdsManager::hideBanner() {
    for (iAds* ads : _adsList) {
        if (ads->hasBanner()) ads->hideBanner();
    }
}

void AdsManager::setInterstitalCloseCallback(const InterstitialCloseCallback& callback) {
    for (iAds* ads : _adsList) ads->setInterstitalCloseCallback(callback);
}

void AdsManager::setVideoCallback(const VideoCallback& callback) {
    // Counted here so the report sees rewards from every network; an empty callback stays empty.
    VideoCallback counted;
    // Wrapping an empty callback would give the adapters one that looks set.
    if (callback) {
        // Captures a copy, since the caller's reference may be gone when a video ends.
        counted = [callback](bool rewarded, float amount, const std::string& type) {
            if (rewarded) ++counts().videosRewarded;
            callback(rewarded, amount, type);
        };
    }
    for (iAds* ads : _adsList) ads->setVideoCallback(counted);
}

std::string AdsManager::countersJson() {
    return "{\"interstitialsShown\":" + std::to_string(counts().interstitialsShown) +
           ",\"videosShown\":" + std::to_string(counts().videosShown) +
           ",\"videosRewarded\":" + std::to_string(counts().videosRewarded) + "}";
}
