#include "sdk/testing/fake_backend.h"

#include <algorithm>

namespace sdk::testing {

class FakeBackend::AdClientImpl : public ads::AdClient {
public:
    explicit AdClientImpl(FakeBackend& b) : b_(b) {}
    ads::AdError initialize(const App&, const std::string& appId) override {
        ++b_.adClientInits_;
        b_.adClientAppId_ = appId;
        return b_.adClientResult;
    }
    void terminate() override { b_.adClientTerminated_ = true; }

private:
    FakeBackend& b_;
};

class FakeBackend::VideoImpl : public ads::RewardedVideo {
public:
    explicit VideoImpl(FakeBackend& b) : b_(b) {}
    Future<> initialize() override { return init_ = b_.call(Op::VideoInitialize); }
    Future<> initializeLastResult() const override { return init_; }
    Future<> loadAd(const std::string& adUnitId, const ads::AdRequest& request) override {
        b_.lastVideoUnitId_ = adUnitId;
        b_.noteRequest(request);
        return load_ = b_.call(Op::VideoLoad);
    }
    Future<> loadAdLastResult() const override { return load_; }
    Future<> show(ads::AdParent) override {
        show_ = b_.call(Op::VideoShow);
        if (show_.succeeded()) present(ads::PresentationState::CoveringUI);
        return show_;
    }
    Future<> showLastResult() const override { return show_; }
    Future<> pause() override {
        ++b_.videoPauses_;
        return Future<>::completed(0);
    }
    Future<> resume() override {
        ++b_.videoResumes_;
        return Future<>::completed(0);
    }
    void destroy() override { b_.videoDestroyed_ = true; }
    ads::PresentationState presentationState() const override { return b_.videoState_; }
    void setListener(Listener* listener) override { b_.videoListener_ = listener; }

    void present(ads::PresentationState state) {
        b_.videoState_ = state;
        if (b_.videoListener_) b_.videoListener_->onPresentationStateChanged(state);
    }

private:
    FakeBackend& b_;
    Future<> init_, load_, show_;
};

class FakeBackend::AnalyticsImpl : public analytics::AnalyticsClient {
public:
    explicit AnalyticsImpl(FakeBackend& b) : b_(b) {}
    void initialize(const App&) override {}
    void setMinimumSessionDuration(long long ms) override { b_.minimumSessionMs_ = ms; }
    void setSessionTimeoutDuration(long long ms) override { b_.sessionTimeoutMs_ = ms; }
    void logEvent(const std::string& name) override { b_.events_.push_back({name, {}}); }
    void logEvent(const std::string& name, const std::vector<analytics::Parameter>& parameters) override {
        b_.events_.push_back({name, parameters});
    }

private:
    FakeBackend& b_;
};

class FakeBackend::RemoteConfigImpl : public remote_config::RemoteConfigClient {
public:
    explicit RemoteConfigImpl(FakeBackend& b) : b_(b) {}
    remote_config::InitResult initialize(const App&) override { return b_.remoteConfigInitResult; }
    void setDefaults(const std::vector<remote_config::ConfigKeyValue>& defaults) override { b_.defaults_ = defaults; }
    Future<> fetch(uint64_t cacheExpiration) override {
        b_.lastCacheExpiration_ = cacheExpiration;
        fetched_ = b_.serverValues;
        activatedThisFetch_ = false;
        return fetch_ = b_.call(Op::Fetch);
    }
    Future<> fetchLastResult() const override { return fetch_; }
    bool activateFetched() override {
        if (!fetch_.succeeded() || activatedThisFetch_) return false;
        activatedThisFetch_ = true;
        b_.activated_ = fetched_;
        return true;
    }
    Variant getValue(const std::string& key) const override {
        auto it = b_.activated_.find(key);
        if (it != b_.activated_.end()) return it->second;
        for (const auto& d : b_.defaults_) {
            if (d.key == key) return d.value;
        }
        return {};
    }

private:
    FakeBackend& b_;
    Future<> fetch_;
    std::map<std::string, Variant> fetched_;
    bool activatedThisFetch_ = false;
};

FakeBackend::FakeBackend()
    : adClient_(std::make_unique<AdClientImpl>(*this)),
      video_(std::make_unique<VideoImpl>(*this)),
      analytics_(std::make_unique<AnalyticsImpl>(*this)),
      remoteConfig_(std::make_unique<RemoteConfigImpl>(*this)) {}

FakeBackend::~FakeBackend() = default;

FakeBackend* FakeBackend::install() {
    auto fake = std::make_unique<FakeBackend>();
    FakeBackend* raw = fake.get();
    Backend::install(std::move(fake));
    return raw;
}

Future<> FakeBackend::call(Op op) {
    std::size_t i = index(op);
    ++calls_[i];
    Completer<> c;
    const Reply& r = replies_[i];
    if (r.status == FutureStatus::Complete) c.complete(r.error);
    else if (r.status == FutureStatus::Invalid) c.invalidate();
    newest_[i] = c;
    return c.future();
}

bool FakeBackend::complete(Op op, int error) {
    Completer<>& c = newest_[index(op)];
    if (!c.isPending()) return false;
    c.complete(error);
    if (op == Op::VideoShow && error == 0) video_->present(ads::PresentationState::CoveringUI);
    if (op == Op::InterstitialShow && error == 0 && interstitial()) {
        interstitial()->present(ads::PresentationState::CoveringUI);
    }
    return true;
}

bool FakeBackend::invalidate(Op op) {
    Completer<>& c = newest_[index(op)];
    if (!c.isPending()) return false;
    c.invalidate();
    return true;
}

bool FakeBackend::closeInterstitial() {
    for (FakeInterstitialAd* ad : interstitials_) {
        if (ad->presentationState() != ads::PresentationState::Hidden) {
            ad->present(ads::PresentationState::Hidden);
            return true;
        }
    }
    return false;
}

bool FakeBackend::finishVideo(bool rewarded, ads::RewardItem reward) {
    if (videoState_ == ads::PresentationState::Hidden) return false;
    if (rewarded && videoListener_) videoListener_->onRewarded(std::move(reward));
    video_->present(ads::PresentationState::Hidden);
    return true;
}

void FakeBackend::forget(FakeBannerView* banner) {
    banners_.erase(std::remove(banners_.begin(), banners_.end(), banner), banners_.end());
}

void FakeBackend::forget(FakeInterstitialAd* ad) {
    interstitials_.erase(std::remove(interstitials_.begin(), interstitials_.end(), ad), interstitials_.end());
}

ads::AdClient& FakeBackend::adClient() { return *adClient_; }

std::unique_ptr<ads::BannerView> FakeBackend::createBannerView() {
    auto banner = std::make_unique<FakeBannerView>(*this);
    banners_.push_back(banner.get());
    return banner;
}

std::unique_ptr<ads::InterstitialAd> FakeBackend::createInterstitialAd() {
    auto ad = std::make_unique<FakeInterstitialAd>(*this);
    interstitials_.push_back(ad.get());
    return ad;
}

ads::RewardedVideo& FakeBackend::rewardedVideo() { return *video_; }
analytics::AnalyticsClient& FakeBackend::analytics() { return *analytics_; }
remote_config::RemoteConfigClient& FakeBackend::remoteConfig() { return *remoteConfig_; }

// --- banner -------------------------------------------------------------------------------------

Future<> FakeBannerView::initialize(ads::AdParent, const std::string& id, ads::AdSize s) {
    adUnitId = id;
    size = s;
    return init_ = backend_.call(Op::BannerInitialize);
}

Future<> FakeBannerView::loadAd(const ads::AdRequest& request) {
    backend_.noteRequest(request);
    return load_ = backend_.call(Op::BannerLoad);
}

Future<> FakeBannerView::show() {
    state_ = ads::PresentationState::VisibleWithAd;
    return Future<>::completed(0);
}

Future<> FakeBannerView::hide() {
    state_ = ads::PresentationState::Hidden;
    return Future<>::completed(0);
}

Future<> FakeBannerView::moveTo(ads::AdPosition p) {
    position = p;
    ++moves;
    return Future<>::completed(0);
}

Future<> FakeBannerView::destroy() {
    destroyed = true;
    state_ = ads::PresentationState::Hidden;
    return Future<>::completed(0);
}

// --- interstitial -------------------------------------------------------------------------------

Future<> FakeInterstitialAd::initialize(ads::AdParent, const std::string& id) {
    adUnitId = id;
    return init_ = backend_.call(Op::InterstitialInitialize);
}

Future<> FakeInterstitialAd::loadAd(const ads::AdRequest& request) {
    backend_.noteRequest(request);
    return load_ = backend_.call(Op::InterstitialLoad);
}

Future<> FakeInterstitialAd::show() {
    show_ = backend_.call(Op::InterstitialShow);
    if (show_.succeeded()) present(ads::PresentationState::CoveringUI);
    return show_;
}

void FakeInterstitialAd::present(ads::PresentationState state) {
    state_ = state;
    if (listener_) listener_->onPresentationStateChanged(this, state);
}

}  // namespace sdk::testing
