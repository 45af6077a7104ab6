// The test double of the SDK: every result is set by the test, operation by operation, so a
// caller's per-frame state machine can be driven one frame at a time.
//
//     auto* fake = sdk::testing::FakeBackend::install();
//     fake->setReply(Op::InterstitialLoad, {sdk::FutureStatus::Pending});  // loads stay pending
//     ... step the caller ...
//     fake->complete(Op::InterstitialLoad, sdk::ads::kErrorNoFill);         // now the load fails
//
// A reply applies to every later call of its operation until it is changed; the default reply is
// "complete, no error". Pending calls are completed (or turned invalid) by complete / invalidate,
// which act on the newest call of the operation.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/app.h"

namespace sdk::testing {

enum class Op {
    BannerInitialize,
    BannerLoad,
    InterstitialInitialize,
    InterstitialLoad,
    InterstitialShow,
    VideoInitialize,
    VideoLoad,
    VideoShow,
    Fetch,
    Count
};

struct Reply {
    FutureStatus status = FutureStatus::Complete;
    int error = 0;
};

struct LoggedEvent {
    std::string name;
    std::vector<analytics::Parameter> parameters;
};

class FakeBannerView;
class FakeInterstitialAd;

class FakeBackend : public Backend {
public:
    FakeBackend();
    ~FakeBackend() override;

    // Installs a new fake as the current backend and returns it (owned by the installation).
    static FakeBackend* install();

    // --- scripting ------------------------------------------------------------------------------
    void setReply(Op op, Reply reply) { replies_[index(op)] = reply; }
    // Completes / invalidates the newest call of op if it is still pending; false otherwise.
    bool complete(Op op, int error = 0);
    bool invalidate(Op op);
    // Calls made so far.
    int calls(Op op) const { return calls_[index(op)]; }
    // What initialising the ad client answers.
    ads::AdError adClientResult = ads::kErrorNone;
    remote_config::InitResult remoteConfigInitResult = remote_config::kInitSuccess;

    // The shown interstitial goes away: its listener hears Hidden. False when none is showing.
    bool closeInterstitial();
    // The shown rewarded video ends: a reward first when `rewarded`, then Hidden. False when none
    // is showing.
    bool finishVideo(bool rewarded, ads::RewardItem reward = {10.f, "coins"});

    // The values the next successful fetch brings.
    std::map<std::string, Variant> serverValues;

    // --- what the caller did --------------------------------------------------------------------
    const ads::AdRequest& lastRequest() const { return lastRequest_; }
    const std::string& adClientAppId() const { return adClientAppId_; }
    int adClientInitializations() const { return adClientInits_; }
    bool adClientTerminated() const { return adClientTerminated_; }
    const std::vector<remote_config::ConfigKeyValue>& defaults() const { return defaults_; }
    uint64_t lastCacheExpiration() const { return lastCacheExpiration_; }
    const std::vector<LoggedEvent>& events() const { return events_; }
    long long minimumSessionMs() const { return minimumSessionMs_; }
    long long sessionTimeoutMs() const { return sessionTimeoutMs_; }
    // Live objects (created and not yet deleted by the caller).
    int liveBanners() const { return static_cast<int>(banners_.size()); }
    int liveInterstitials() const { return static_cast<int>(interstitials_.size()); }
    FakeBannerView* banner() const { return banners_.empty() ? nullptr : banners_.back(); }
    FakeInterstitialAd* interstitial() const { return interstitials_.empty() ? nullptr : interstitials_.back(); }
    // Rewarded video client.
    ads::PresentationState videoState() const { return videoState_; }
    bool videoListenerAttached() const { return videoListener_ != nullptr; }
    bool videoDestroyed() const { return videoDestroyed_; }
    int videoPauses() const { return videoPauses_; }
    int videoResumes() const { return videoResumes_; }
    std::string lastVideoUnitId() const { return lastVideoUnitId_; }

    // --- Backend --------------------------------------------------------------------------------
    ads::AdClient& adClient() override;
    std::unique_ptr<ads::BannerView> createBannerView() override;
    std::unique_ptr<ads::InterstitialAd> createInterstitialAd() override;
    ads::RewardedVideo& rewardedVideo() override;
    analytics::AnalyticsClient& analytics() override;
    remote_config::RemoteConfigClient& remoteConfig() override;

    // Used by the fake objects.
    Future<> call(Op op);
    void noteRequest(const ads::AdRequest& request) { lastRequest_ = request; }
    void forget(FakeBannerView* banner);
    void forget(FakeInterstitialAd* ad);

private:
    class AdClientImpl;
    class VideoImpl;
    class AnalyticsImpl;
    class RemoteConfigImpl;
    friend class AdClientImpl;
    friend class VideoImpl;
    friend class AnalyticsImpl;
    friend class RemoteConfigImpl;

    static std::size_t index(Op op) { return static_cast<std::size_t>(op); }

    std::array<Reply, static_cast<std::size_t>(Op::Count)> replies_{};
    std::array<int, static_cast<std::size_t>(Op::Count)> calls_{};
    std::array<Completer<>, static_cast<std::size_t>(Op::Count)> newest_{};

    ads::AdRequest lastRequest_;
    std::string adClientAppId_;
    int adClientInits_ = 0;
    bool adClientTerminated_ = false;
    std::vector<remote_config::ConfigKeyValue> defaults_;
    std::map<std::string, Variant> activated_;
    uint64_t lastCacheExpiration_ = 0;
    std::vector<LoggedEvent> events_;
    long long minimumSessionMs_ = 0, sessionTimeoutMs_ = 0;
    std::vector<FakeBannerView*> banners_;
    std::vector<FakeInterstitialAd*> interstitials_;
    ads::PresentationState videoState_ = ads::PresentationState::Hidden;
    ads::RewardedVideo::Listener* videoListener_ = nullptr;
    bool videoDestroyed_ = false;
    int videoPauses_ = 0, videoResumes_ = 0;
    std::string lastVideoUnitId_;

    std::unique_ptr<AdClientImpl> adClient_;
    std::unique_ptr<VideoImpl> video_;
    std::unique_ptr<AnalyticsImpl> analytics_;
    std::unique_ptr<RemoteConfigImpl> remoteConfig_;
};

class FakeBannerView : public ads::BannerView {
public:
    explicit FakeBannerView(FakeBackend& backend) : backend_(backend) {}
    ~FakeBannerView() override { backend_.forget(this); }

    Future<> initialize(ads::AdParent, const std::string& adUnitId, ads::AdSize size) override;
    Future<> initializeLastResult() const override { return init_; }
    Future<> loadAd(const ads::AdRequest& request) override;
    Future<> loadAdLastResult() const override { return load_; }
    Future<> show() override;
    Future<> hide() override;
    Future<> moveTo(ads::AdPosition position) override;
    Future<> destroy() override;
    ads::PresentationState presentationState() const override { return state_; }
    ads::BoundingBox boundingBox() const override { return box; }

    std::string adUnitId;
    ads::AdSize size;
    ads::AdPosition position = ads::AdPosition::Top;
    bool destroyed = false;
    int moves = 0;
    ads::BoundingBox box{0, 0, 320, 50};

private:
    FakeBackend& backend_;
    Future<> init_, load_;
    ads::PresentationState state_ = ads::PresentationState::Hidden;
};

class FakeInterstitialAd : public ads::InterstitialAd {
public:
    explicit FakeInterstitialAd(FakeBackend& backend) : backend_(backend) {}
    ~FakeInterstitialAd() override { backend_.forget(this); }

    Future<> initialize(ads::AdParent, const std::string& adUnitId) override;
    Future<> initializeLastResult() const override { return init_; }
    Future<> loadAd(const ads::AdRequest& request) override;
    Future<> loadAdLastResult() const override { return load_; }
    Future<> show() override;
    Future<> showLastResult() const override { return show_; }
    ads::PresentationState presentationState() const override { return state_; }
    void setListener(Listener* listener) override { listener_ = listener; }

    bool hasListener() const { return listener_ != nullptr; }
    // Moves to a state and tells the listener, as the SDK's own thread would.
    void present(ads::PresentationState state);

    std::string adUnitId;

private:
    FakeBackend& backend_;
    Future<> init_, load_, show_;
    ads::PresentationState state_ = ads::PresentationState::Hidden;
    Listener* listener_ = nullptr;
};

}  // namespace sdk::testing
