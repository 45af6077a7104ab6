// The one facade the game asks for ads: an ordered list of network adapters (first that can
// serve wins) and a minimum period between two interstitials, counted in engine time by the
// manager's per-frame update (priority 0).
#pragma once

#include <string>
#include <vector>

#include "ads/AdCallbacks.h"
#include "ads/iAds.h"
#include "engine/core/ref.h"

class AdsManager : public engine::Ref {
public:
    // What was shown in this process (the run report's "ads" member).
    struct Counters {
        int interstitialsShown = 0;
        int videosShown = 0;
        int videosRewarded = 0;
    };

    static AdsManager* getInstance();
    static void destroyInstance();
    static AdsManager* instanceIfAny() { return _instance; }

    ~AdsManager() override;

    // ADMOB or UNITY append an adapter (the same type may come more than once); others are ignored.
    void addAds(iAds::ADSTYPE type);
    void setPeriodInterstitial(float seconds) { _periodInterstitial = seconds; }
    float getPeriodInterstitial() const { return _periodInterstitial; }
    float getInterstitialCountdown() const { return _interstitialCountdown; }
    const std::vector<iAds*>& getAdsList() const { return _adsList; }

    void update(float dt);

    bool isInterstitialReady();
    // Callers ask isInterstitialReady() first; this does not look at the period itself.
    void showInterstitial();
    bool isVideoReady();
    void showVideo();
    void showBanner();
    void hideBanner();

    // Every adapter gets the callback (the last caller wins for all networks).
    void setInterstitalCloseCallback(const InterstitialCloseCallback& callback);
    void setVideoCallback(const VideoCallback& callback);

    static const Counters& counters() { return counts(); }
    static std::string countersJson();
    static void resetCounters() { counts() = {}; }

private:
    AdsManager();
    static AdsManager* _instance;
    static Counters& counts();  // held by the run report

    std::vector<iAds*> _adsList;
    float _periodInterstitial = 0.f;
    float _interstitialCountdown = 0.f;
};
