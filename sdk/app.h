// The SDK's application object and the backend behind it.
//
// A Backend is one implementation of every client: the test double (sdk/testing) or the desktop
// service (sdk/desktop); the Android build installs its own. Exactly one is installed at a time;
// App objects created from then on use it. With none installed, an inert backend answers: the ad
// client fails to initialise, fetches are invalid and events go nowhere.
#pragma once

#include <memory>
#include <string>

#include "sdk/ads.h"
#include "sdk/analytics.h"
#include "sdk/remote_config.h"

namespace sdk {

class Backend {
public:
    virtual ~Backend() = default;
    virtual ads::AdClient& adClient() = 0;
    virtual std::unique_ptr<ads::BannerView> createBannerView() = 0;
    virtual std::unique_ptr<ads::InterstitialAd> createInterstitialAd() = 0;
    virtual ads::RewardedVideo& rewardedVideo() = 0;
    virtual analytics::AnalyticsClient& analytics() = 0;
    virtual remote_config::RemoteConfigClient& remoteConfig() = 0;

    // The installed backend; never null.
    static Backend& current();
    // Replaces the installed backend (nullptr: back to the inert one). Main thread, while no App
    // made from the old one is in use.
    static void install(std::unique_ptr<Backend> backend);
};

struct AppOptions {
    std::string appName = "pellaro";
};

class App {
public:
    // jniEnv and activity are the host's handles (nullptr on the desktop and in tests).
    static std::unique_ptr<App> create(const AppOptions& options, void* jniEnv, void* activity);

    const AppOptions& options() const { return options_; }
    void* jniEnv() const { return jniEnv_; }
    void* activity() const { return activity_; }
    Backend& backend() const { return *backend_; }

private:
    App() = default;
    AppOptions options_;
    void* jniEnv_ = nullptr;
    void* activity_ = nullptr;
    Backend* backend_ = nullptr;
};

}  // namespace sdk
