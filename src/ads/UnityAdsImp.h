// The rewarded-video network reached through the host (HostBridge). Finish notifications come
// from the host, possibly on a thread of its own; they only store a flag and a 0.1 s countdown,
// which update() (main thread) turns into the stored callbacks. The three values they touch are
// atomic, so a notification may arrive at any moment; one that arrives while another of its kind
// is pending merges with it.
#pragma once

#include <atomic>
#include <string>

#include "ads/AdCallbacks.h"

class UnityAdsImp {
public:
    static constexpr const char* PLACEMENT_VIDEO = "video";             // interstitials
    static constexpr const char* PLACEMENT_REWARDED = "rewardedVideo";  // rewarded videos
    static constexpr float NOTIFY_DELAY = 0.1f;
    static constexpr float REWARD_AMOUNT = 1.0f;
    static constexpr const char* NETWORK_NAME = "unity";

    static void initialize(const std::string& gameId);
    static bool isReady(const std::string& placementId);
    static void showAds(const std::string& placementId);

    // Any thread.
    static void onAdFinished(bool rewarded, const std::string& placementId);
    // Main thread.
    static void update(float dt);

    static void setInterstitialCallback(InterstitialCloseCallback callback) {
        onInterstitialFinishedCallback = std::move(callback);
    }
    static void setVideoCallback(VideoCallback callback) { onVideoFinishedCallback = std::move(callback); }

    // Routes the host's finish notifications to onAdFinished.
    static void installHostHandler();
    // Back to the state at process start (tests).
    static void reset();

    static std::atomic<float> _timeInterstitialFinished;
    static std::atomic<float> _timeVideoFinished;
    static std::atomic<bool> _isVideoRewarded;
    static InterstitialCloseCallback onInterstitialFinishedCallback;
    static VideoCallback onVideoFinishedCallback;
};
