/*
 * Passes ad requests to the host and turns its finish notifications into callbacks on the thread
 * that runs update(). onAdFinished() only stores a countdown, plus the reward flag for a rewarded
 * video; update() lowers the countdowns and calls the matching callback when one runs out. All
 * state is static, so at most one interstitial and one video notification are pending at a time.
 */
#include "ads/UnityAdsImp.h"

#include "app/HostBridge.h"

std::atomic<float> UnityAdsImp::_timeInterstitialFinished{0.f};
std::atomic<float> UnityAdsImp::_timeVideoFinished{0.f};
std::atomic<bool> UnityAdsImp::_isVideoRewarded{false};
InterstitialCloseCallback UnityAdsImp::onInterstitialFinishedCallback;
VideoCallback UnityAdsImp::onVideoFinishedCallback;

namespace {
// Counts a pending notification down by dt; true when this call brought it to 0 or below. A
// notification stored meanwhile by the host wins over the count (the compare-exchange retries).
bool countDown(std::atomic<float>& time, float dt) {
    float t = time.load(std::memory_order_acquire);
    while (t > 0.f) {
        float next = t - dt;
        // On failure t is reloaded with the current value and the loop tries again. From 0.1 with
        // dt 0.016, the seventh call stores about -0.012 and returns true; the value then stays at
        // or below 0, so each countdown reports once.
        if (time.compare_exchange_weak(t, next, std::memory_order_acq_rel)) return next <= 0.f;
    }
    return false;
}
}  // namespace

void UnityAdsImp::initialize(const std::string& gameId) { HostBridge::current()->initializeAds(gameId); }

bool UnityAdsImp::isReady(const std::string& placementId) { return HostBridge::current()->isAdReady(placementId); }

void UnityAdsImp::showAds(const std::string& placementId) { HostBridge::current()->showAds(placementId); }

void UnityAdsImp::onAdFinished(bool rewarded, const std::string& placementId) {
    // A placement that matches neither name is ignored.
    if (placementId == PLACEMENT_VIDEO) {
        _timeInterstitialFinished.store(NOTIFY_DELAY, std::memory_order_release);
    } else if (placementId == PLACEMENT_REWARDED) {
        // The flag before the countdown: whoever sees the countdown sees the flag.
        _isVideoRewarded.store(rewarded, std::memory_order_release);
        _timeVideoFinished.store(NOTIFY_DELAY, std::memory_order_release);
    }
}

void UnityAdsImp::update(float dt) {
    if (countDown(_timeInterstitialFinished, dt)) {
        // Called through a copy, so the callback may replace or clear the stored one while it
        // runs.
        if (InterstitialCloseCallback cb = onInterstitialFinishedCallback) cb();
    }
    if (countDown(_timeVideoFinished, dt)) {
        bool rewarded = _isVideoRewarded.load(std::memory_order_acquire);
        if (VideoCallback cb = onVideoFinishedCallback) cb(rewarded, REWARD_AMOUNT, NETWORK_NAME);
    }
}

void UnityAdsImp::installHostHandler() {
    hostCallbacks().onAdFinished = [](bool rewarded, const std::string& placementId) {
        UnityAdsImp::onAdFinished(rewarded, placementId);
    };
}

void UnityAdsImp::reset() {
    _timeInterstitialFinished = 0.f;
    _timeVideoFinished = 0.f;
    _isVideoRewarded = false;
    onInterstitialFinishedCallback = nullptr;
    onVideoFinishedCallback = nullptr;
}
