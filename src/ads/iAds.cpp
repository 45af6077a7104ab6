/*
 * Sends each ad operation to the network chosen by _type: ADMOB to the service layer's module,
 * UNITY to the static UnityAdsImp. With NONE the queries answer false and the other calls do
 * nothing. The adapter holds no state but its type, so callbacks are kept by the network behind
 * it, and all UNITY adapters share one set.
 */
#include "ads/iAds.h"

#include "ads/Firebase.h"
#include "ads/UnityAdsImp.h"

using firebase::Firebase;

void iAds::update(float dt) {
    // The AdMob module is stepped by the service layer itself.
    if (_type == UNITY) UnityAdsImp::update(dt);
}

bool iAds::hasBanner() const { return _type == ADMOB; }

bool iAds::isInterstitialReady() {
    switch (_type) {
        case ADMOB: return Firebase::admob()->isInterstitialReady();
        case UNITY: return UnityAdsImp::isReady(UnityAdsImp::PLACEMENT_VIDEO);
        default: return false;
    }
}

bool iAds::isVideoReady() {
    switch (_type) {
        case ADMOB: return Firebase::admob()->isVideoReady();
        case UNITY: return UnityAdsImp::isReady(UnityAdsImp::PLACEMENT_REWARDED);
        default: return false;
    }
}

void iAds::showInterstitial() {
    if (_type == ADMOB) Firebase::admob()->showInterstitial();
    else if (_type == UNITY) UnityAdsImp::showAds(UnityAdsImp::PLACEMENT_VIDEO);
}

void iAds::showVideo() {
    if (_type == ADMOB) Firebase::admob()->showVideo();
    else if (_type == UNITY) UnityAdsImp::showAds(UnityAdsImp::PLACEMENT_REWARDED);
}

void iAds::showBanner() {
    // Banners are shown for ADMOB alone, in step with hasBanner(); for UNITY the call has no
    // effect.
    if (_type == ADMOB) Firebase::admob()->showBanner();
}

void iAds::hideBanner() {
    if (_type == ADMOB) Firebase::admob()->hideBanner();
}

// For UNITY an empty callback clears the stored one, since UnityAdsImp::update() skips an empty
// function.
void iAds::setInterstitalCloseCallback(const InterstitialCloseCallback& callback) {
    if (_type == ADMOB) Firebase::admob()->setInterstitalCloseCallback(callback);
    else if (_type == UNITY) UnityAdsImp::setInterstitialCallback(callback);
}

void iAds::setVideoCallback(const VideoCallback& callback) {
    if (_type == ADMOB) Firebase::admob()->setVideoCallback(callback);
    else if (_type == UNITY) UnityAdsImp::setVideoCallback(callback);
}
