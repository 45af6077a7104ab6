#include "sdk/app.h"

namespace sdk {
namespace {

// No services at all: what a build without any backend gets.
class InertBanner : public ads::BannerView {
public:
    Future<> initialize(ads::AdParent, const std::string&, ads::AdSize) override { return {}; }
    Future<> initializeLastResult() const override { return {}; }
    Future<> loadAd(const ads::AdRequest&) override { return {}; }
    Future<> loadAdLastResult() const override { return {}; }
    Future<> show() override { return {}; }
    Future<> hide() override { return {}; }
    Future<> moveTo(ads::AdPosition) override { return {}; }
    Future<> destroy() override { return {}; }
    ads::PresentationState presentationState() const override { return ads::PresentationState::Hidden; }
    ads::BoundingBox boundingBox() const override { return {}; }
};

class InertInterstitial : public ads::InterstitialAd {
public:
    Future<> initialize(ads::AdParent, const std::string&) override { return {}; }
    Future<> initializeLastResult() const override { return {}; }
    Future<> loadAd(const ads::AdRequest&) override { return {}; }
    Future<> loadAdLastResult() const override { return {}; }
    Future<> show() override { return {}; }
    Future<> showLastResult() const override { return {}; }
    ads::PresentationState presentationState() const override { return ads::PresentationState::Hidden; }
    void setListener(Listener*) override {}
};

class InertVideo : public ads::RewardedVideo {
public:
    Future<> initialize() override { return {}; }
    Future<> initializeLastResult() const override { return {}; }
    Future<> loadAd(const std::string&, const ads::AdRequest&) override { return {}; }
    Future<> loadAdLastResult() const override { return {}; }
    Future<> show(ads::AdParent) override { return {}; }
    Future<> showLastResult() const override { return {}; }
    Future<> pause() override { return {}; }
    Future<> resume() override { return {}; }
    void destroy() override {}
    ads::PresentationState presentationState() const override { return ads::PresentationState::Hidden; }
    void setListener(Listener*) override {}
};

class InertAdClient : public ads::AdClient {
public:
    ads::AdError initialize(const App&, const std::string&) override { return ads::kErrorUninitialized; }
    void terminate() override {}
};

class InertAnalytics : public analytics::AnalyticsClient {
public:
    void initialize(const App&) override {}
    void setMinimumSessionDuration(long long) override {}
    void setSessionTimeoutDuration(long long) override {}
    void logEvent(const std::string&) override {}
    void logEvent(const std::string&, const std::vector<analytics::Parameter>&) override {}
};

class InertRemoteConfig : public remote_config::RemoteConfigClient {
public:
    remote_config::InitResult initialize(const App&) override { return remote_config::kInitFailedMissingDependency; }
    void setDefaults(const std::vector<remote_config::ConfigKeyValue>&) override {}
    Future<> fetch(uint64_t) override { return {}; }
    Future<> fetchLastResult() const override { return {}; }
    bool activateFetched() override { return false; }
    Variant getValue(const std::string&) const override { return {}; }
};

class InertBackend : public Backend {
public:
    ads::AdClient& adClient() override { return adClient_; }
    std::unique_ptr<ads::BannerView> createBannerView() override { return std::make_unique<InertBanner>(); }
    std::unique_ptr<ads::InterstitialAd> createInterstitialAd() override {
        return std::make_unique<InertInterstitial>();
    }
    ads::RewardedVideo& rewardedVideo() override { return video_; }
    analytics::AnalyticsClient& analytics() override { return analytics_; }
    remote_config::RemoteConfigClient& remoteConfig() override { return remoteConfig_; }

private:
    InertAdClient adClient_;
    InertVideo video_;
    InertAnalytics analytics_;
    InertRemoteConfig remoteConfig_;
};

std::unique_ptr<Backend>& slot() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

}  // namespace

Backend& Backend::current() {
    if (!slot()) slot() = std::make_unique<InertBackend>();
    return *slot();
}

void Backend::install(std::unique_ptr<Backend> backend) { slot() = std::move(backend); }

std::unique_ptr<App> App::create(const AppOptions& options, void* jniEnv, void* activity) {
    std::unique_ptr<App> app(new App());
    app->options_ = options;
    app->jniEnv_ = jniEnv;
    app->activity_ = activity;
    app->backend_ = &Backend::current();
    return app;
}

}  // namespace sdk
