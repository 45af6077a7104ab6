// One ad network adapter of AdsManager: every operation dispatches on the network type.
#pragma once

#include "ads/AdCallbacks.h"

// The type alone decides where a call goes, so one adapter can change network through setType().
class iAds {
public:
    enum ADSTYPE { NONE = 0, ADMOB = 1, UNITY = 2 };

    iAds() = default;
    explicit iAds(ADSTYPE type) : _type(type) {}
    virtual ~iAds() = default;

    // Affects later calls only: a callback already handed to the former network stays there.
    void setType(ADSTYPE type) { _type = type; }
    ADSTYPE getType() const { return _type; }

    // Needed each frame for UNITY, whose finish callbacks run from here.
    void update(float dt);
    bool hasBanner() const;
    bool isInterstitialReady();
    bool isVideoReady();
    void showInterstitial();
    void showVideo();
    void showBanner();
    void hideBanner();
    void setInterstitalCloseCallback(const InterstitialCloseCallback& callback);
    void setVideoCallback(const VideoCallback& callback);

private:
    ADSTYPE _type = NONE;
};
