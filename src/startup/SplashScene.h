// The first scene: behind the splash picture it loads the game, registers the remote-configuration
// defaults and fetches, waits for the configuration, asks for the age when the configuration says
// so, starts the ad networks, shows the consent form once to players in the European Economic
// Area, and after at least 3 s moves on to the main menu or, for a new player, the welcome scene.
//
// The sequence is stepped by the per-frame update; every wait is a return from it. A fetch that
// fails leaves a "No internet connection" popup whose button fetches again (closing it does too),
// so a later success still lets the game go on.
//
// Run report member "startup" (desktop runs): fetches started and failed, no-internet popups, age
// gates and consent forms shown, whether the ads started, the stored age, the test-build flag, the
// birthday the ad requests carry [year, month, day] once the ads have started, and the scene the
// splash went on to ("TopScene", "WelcomeScene", or "" while it waits).
#pragma once

#include <string>

#include "app/BaseScene.h"
#include "app/ZOrder.h"

class SplashScene : public BaseScene {
public:
    std::string sceneName() const override { return "SplashScene"; }
    static constexpr const char* kSplashPicture = "sprites/splash.png";
    static constexpr float kMinimumSeconds = 3.0f;
    static constexpr const char* kTimerKey = "SplashScene:timer";
    static constexpr const char* kNoInternetText = "No internet connection";
    static constexpr const char* kRetryText = "Retry";
    static constexpr const char* kNoInternetName = "splash.noInternet";
    static constexpr const char* kRetryName = "splash.retry";
    static constexpr float kRetryReadySeconds = 0.3f;
    static constexpr int kPopupZ = ZOrder::kModal;

    static engine::Scene* createScene();
    static SplashScene* create();
    ~SplashScene() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    // Back on the first screen leaves the game (the connection message, when shown, goes first).
    bool onBack() override;

    void onTimerDone(float dt);
    void loadResources(float dt);
    void onRemoteConfigFetched(bool success);
    void initAds(float dt);

    // The running application's version, compared with "Production_versionCode". Tests set it.
    static const std::string& applicationVersion();
    static void setApplicationVersion(std::string version);

    bool isTimerDone() const { return _isTimerDone; }
    bool isLoaded() const { return _isLoaded; }
    bool isAdsInitialized() const { return _isAdsInitialized; }
    bool isConfigReady() const { return _isConfigReady; }

private:
    void showNoInternet();

    bool _isTimerDone = false;
    bool _isLoaded = false;
    bool _isAdsInitialized = false;
    bool _isConfigReady = false;
    bool _isFetchFailed = false;  // the last fetch failed; the popup offers another
};
