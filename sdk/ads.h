// The ad client: initialisation with an app id, banner views, interstitial ads with a
// presentation listener, and the rewarded-video client with a pollable reward listener.
//
// Every operation that talks to the ad network returns a Future; the same future is kept as the
// operation's "last result" until the next call of that operation. Error codes are AdError.
// Listeners may be called from the SDK's own thread (never while the caller holds a lock of the
// SDK); a listener only records what happened.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/future.h"

namespace sdk {
class App;
}

namespace sdk::ads {

enum AdError {
    kErrorNone = 0,
    kErrorUninitialized = 1,
    kErrorAlreadyInitialized = 2,
    kErrorLoadInProgress = 3,
    kErrorInternalError = 4,
    kErrorInvalidRequest = 5,
    kErrorNetworkError = 6,
    kErrorNoFill = 7,
    kErrorNoWindowToken = 8,
};

// The host surface ads are placed on (the activity on Android; unused on the desktop).
using AdParent = void*;

struct AdSize {
    int width = 320;
    int height = 50;
};

// Numbering as the game stores it.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5 };

enum class PresentationState { Hidden, CoveringUI, Visible, VisibleWithAd };

// Screen pixels, origin top-left.
struct BoundingBox {
    int x = 0, y = 0, width = 0, height = 0;
};

struct AdRequest {
    std::vector<std::string> testDeviceIds;
    std::vector<std::string> keywords;
    int birthdayDay = 0, birthdayMonth = 0, birthdayYear = 0;  // 0: not given
    int gender = 0;                                             // 0: unknown
    int childDirectedTreatment = -1;                            // -1: unset
    std::map<std::string, std::string> extras;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual Future<> initialize(AdParent parent, const std::string& adUnitId, AdSize size) = 0;
    virtual Future<> initializeLastResult() const = 0;
    virtual Future<> loadAd(const AdRequest& request) = 0;
    virtual Future<> loadAdLastResult() const = 0;
    virtual Future<> show() = 0;
    virtual Future<> hide() = 0;
    virtual Future<> moveTo(AdPosition position) = 0;
    virtual Future<> destroy() = 0;
    virtual PresentationState presentationState() const = 0;
    virtual BoundingBox boundingBox() const = 0;
};

class InterstitialAd {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onPresentationStateChanged(InterstitialAd* ad, PresentationState state) = 0;
    };

    virtual ~InterstitialAd() = default;
    virtual Future<> initialize(AdParent parent, const std::string& adUnitId) = 0;
    virtual Future<> initializeLastResult() const = 0;
    virtual Future<> loadAd(const AdRequest& request) = 0;
    virtual Future<> loadAdLastResult() const = 0;
    virtual Future<> show() = 0;
    virtual Future<> showLastResult() const = 0;
    virtual PresentationState presentationState() const = 0;
    // Not owned; nullptr detaches.
    virtual void setListener(Listener* listener) = 0;
};

struct RewardItem {
    float amount = 0.f;
    std::string rewardType;
};

// The rewarded-video client: one per process, reached through the backend.
class RewardedVideo {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onRewarded(RewardItem reward) = 0;
        virtual void onPresentationStateChanged(PresentationState state) = 0;
    };

    virtual ~RewardedVideo() = default;
    virtual Future<> initialize() = 0;
    virtual Future<> initializeLastResult() const = 0;
    virtual Future<> loadAd(const std::string& adUnitId, const AdRequest& request) = 0;
    virtual Future<> loadAdLastResult() const = 0;
    virtual Future<> show(AdParent parent) = 0;
    virtual Future<> showLastResult() const = 0;
    virtual Future<> pause() = 0;
    virtual Future<> resume() = 0;
    virtual void destroy() = 0;
    virtual PresentationState presentationState() const = 0;
    // Not owned; nullptr detaches.
    virtual void setListener(Listener* listener) = 0;
};

// Collects rewards (from any thread) until the main thread polls them.
class PollableRewardListener : public RewardedVideo::Listener {
public:
    void onRewarded(RewardItem reward) override {
        std::lock_guard<std::mutex> lock(mutex_);
        rewards_.push_back(std::move(reward));
    }
    void onPresentationStateChanged(PresentationState) override {}
    // Takes the oldest reward; false when there is none.
    bool pollReward(RewardItem* reward) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (rewards_.empty()) return false;
        *reward = std::move(rewards_.front());
        rewards_.pop_front();
        return true;
    }

private:
    std::mutex mutex_;
    std::deque<RewardItem> rewards_;
};

// The ad client of the process.
class AdClient {
public:
    virtual ~AdClient() = default;
    // kErrorNone, or the reason the client cannot serve ads.
    virtual AdError initialize(const App& app, const std::string& appId) = 0;
    virtual void terminate() = 0;
};

}  // namespace sdk::ads
