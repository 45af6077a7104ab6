// The AdMob module: banner, interstitial and rewarded video, each a per-frame state machine over
// the SDK's futures with its own retry timing (see update()).
//
// Retry pairs count failures in a row and the seconds left before the next step. A failure backs
// off: count + 1, then seconds = min(step x count, 300), step 30 for banner and interstitial, 60
// for the video; a success resets the pair to (0, 0.25). A format whose unit id is empty (not
// configured, or the ad client failed to start) is never stepped.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdCallbacks.h"
#include "ads/Module.h"
#include "engine/core/types.h"
#include "sdk/ads.h"

namespace firebase {

class Admob : public Module {
public:
    struct RetryPair {
        int count = 0;
        float seconds = -1.f;
    };

    // Video states.
    enum VideoState {
        VIDEO_INIT = 0,
        VIDEO_WAIT_INIT = 1,
        VIDEO_LOAD = 2,
        VIDEO_WAIT_LOAD = 3,
        VIDEO_LOADED = 4,
        VIDEO_SHOWING = 5,
        VIDEO_WAIT_REWARD = 6,
    };

    static constexpr float kRetryStepShort = 30.f;  // banner, interstitial
    static constexpr float kRetryStepVideo = 60.f;
    static constexpr float kRetryMax = 300.f;
    static constexpr float kFirstDelay = 0.25f;
    static constexpr float kRewardPollDelay = 0.01f;
    // The birth year sent for a player of age a is kBirthYearBase - a; without an age, kDefaultBirthYear.
    static constexpr int kBirthYearBase = 2019;
    static constexpr int kDefaultBirthYear = 2001;

    // Told by the SDK (on its thread) that the interstitial changed presentation state.
    class InterstitialAdListener : public sdk::ads::InterstitialAd::Listener {
    public:
        explicit InterstitialAdListener(Admob* owner) : _owner(owner) {}
        void onPresentationStateChanged(sdk::ads::InterstitialAd* ad, sdk::ads::PresentationState state) override {
            OnPresentationStateChanged(ad, state);
        }
        void OnPresentationStateChanged(sdk::ads::InterstitialAd* ad, sdk::ads::PresentationState state);

    private:
        Admob* _owner;
    };

    explicit Admob(sdk::App* app);
    ~Admob() override;

    void update(float dt) override;
    virtual void init(const std::string& appId, const std::string& bannerId, const std::string& interstitialId,
                      const std::string& videoId);
    virtual void pause();
    virtual void resume();
    virtual void setBannerPositionTop();
    virtual void setBannerPositionTopLeft();
    virtual void setBannerPositionTopRight();
    virtual void setBannerPositionBottom();
    virtual void showBanner();
    virtual void hideBanner();
    virtual void showInterstitial();
    virtual void showVideo();
    virtual bool isBannerReady();
    virtual bool isInterstitialReady();
    virtual bool isVideoReady();
    // The banner's rectangle in design points, or all zero when no banner is on screen.
    virtual engine::Rect bounding_box();

    void setKeywords(const std::vector<std::string>& keywords);
    void addTestDevices(const std::string& deviceId);
    void setAge(int age) { _age = age; }
    int getAge() const { return _age; }
    sdk::ads::AdRequest createAdRequest() const;

    void setInterstitalCloseCallback(InterstitialCloseCallback callback) { _interstitialCloseCallback = std::move(callback); }
    void setVideoCallback(VideoCallback callback) { _videoCallback = std::move(callback); }

    static const char* getErrorString(int code);
    static void increaseLoadTime(RetryPair& pair, float step);
    static void resetLoadTime(RetryPair& pair);

    void processRewardVideo(bool rewarded, const sdk::ads::RewardItem& reward);
    void pollReward();

    // State, for the callers' own checks and for tests.
    bool isInitialized() const { return _isInitialized; }
    const RetryPair& bannerRetry() const { return _bannerRetry; }
    const RetryPair& interstitialRetry() const { return _interstitialRetry; }
    const RetryPair& videoRetry() const { return _videoRetry; }
    int videoState() const { return _videoState; }
    int bannerPosition() const { return static_cast<int>(_bannerPosition); }

private:
    void updateBanner(float dt);
    void updateInterstitial(float dt);
    void updateVideo(float dt);
    void stepVideo(float dt);
    void dropInterstitial();
    void dropBanner();
    void setBannerPosition(sdk::ads::AdPosition position);

    // callbacks
    InterstitialCloseCallback _interstitialCloseCallback;
    VideoCallback _videoCallback;
    // targeting
    int _age = 0;
    std::vector<std::string> _testDevices;
    std::vector<std::string> _keywords;
    // unit ids
    std::string _bannerId, _interstitialId, _videoId;
    bool _isInitialized = false;
    // banner
    std::unique_ptr<sdk::ads::BannerView> _banner;
    sdk::ads::AdPosition _bannerPosition = sdk::ads::AdPosition::Top;
    bool _isBannerInitialized = false;
    bool _isBannerVisible = false;
    bool _isBannerLoaded = false;
    RetryPair _bannerRetry;
    // interstitial
    std::unique_ptr<sdk::ads::InterstitialAd> _interstitial;
    std::unique_ptr<InterstitialAdListener> _interstitialListener;
    bool _isInterstitialInitialized = false;
    bool _isInterstitialLoaded = false;
    bool _isInterstitialShowing = false;  // shown, and the show's outcome not yet seen
    std::atomic<bool> _isInterstitialClosed{false};
    RetryPair _interstitialRetry;
    // rewarded video
    int _videoState = VIDEO_INIT;
    bool _isVideoInitialized = false;
    bool _isVideoLoaded = false;
    float _rewardPollDelay = 0.f;
    std::unique_ptr<sdk::ads::PollableRewardListener> _rewardListener;
    RetryPair _videoRetry;
};

}  // namespace firebase
