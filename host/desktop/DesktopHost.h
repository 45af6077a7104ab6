// The desktop's host application: what the phone's host classes do, simulated on the desktop so
// the game runs its consent, rewarded-video, share and store-link paths unchanged.
//
//   consent       the status query is answered from the services file (reachable? in the EEA?);
//                 the form is a small overlay of two buttons above the running scene, answered
//                 by the player ("consent.personalized", "consent.nonPersonalized": scripts tap
//                 them by name) or, when the file says so, by itself after formSeconds
//   rewarded      ready readySeconds after initializeAds (and after each ad); shown as a
//   video         full-screen test ad counting down showSeconds (then rewarded) with a skip
//                 button "ad.skip" (not rewarded); the finish is reported from another thread,
//                 as the phone's network does, so the game sees it only after a main-thread drain
//   share         copies the share text to the clipboard
//   store links   open with the system's URL opener
// Headless runs (and runs without a Runner, such as tests) record shares and URLs instead of
// touching the clipboard or a browser; the run report's "host" section lists what happened.
//
// Time is counted in the director's frame steps (the host ticks on the engine scheduler), so a
// headless run is the same every time.
#pragma once

#include <string>
#include <vector>

#include "app/HostBridge.h"
#include "host/desktop/ServicesConfig.h"

namespace engine {
class Node;
class Label;
class OptionParser;
}  // namespace engine

namespace desktop {

class DesktopHost : public HostBridge {
public:
    // Z-order of the overlays on the running scene: above every band of the game.
    static constexpr int kOverlayZ = 100000;

    explicit DesktopHost(ServicesConfig config);
    ~DesktopHost() override;

    void updateConsentStatus() override;
    void showConsentForm() override;
    void initializeAds(const std::string& gameId) override;
    bool isAdReady(const std::string& placementId) override;
    void showAds(const std::string& placementId) override;
    void share() override;
    bool shareCopiesText() const override { return true; }
    bool openUrl(const std::string& url) override;

    // One frame: timers, and the overlay kept on whatever scene is running.
    void update(float dt);

    // What the form's buttons and the ad's skip button do (taken up at the next update).
    void answerConsentForm(ConsentConfig::FormAnswer answer);
    void skipAd();

    const ServicesConfig& config() const { return config_; }
    bool isFormShowing() const { return formShowing_; }
    bool isAdShowing() const { return !showingPlacement_.empty(); }
    // The overlay node now on stage, or nullptr.
    engine::Node* overlay() const { return overlay_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<std::string>& sharedTexts() const { return sharedTexts_; }
    // The "host" section of the run report.
    std::string reportJson() const;

    std::string shareText() const;

private:
    bool recordOnly() const;
    void ensureTicking();
    void giveFormAnswer(ConsentConfig::FormAnswer answer);
    void finishAd(bool rewarded);
    void attachOverlay();
    void dropOverlay();
    engine::Node* buildFormOverlay();
    engine::Node* buildAdOverlay();

    ServicesConfig config_;

    // consent
    int statusQueries_ = 0;
    int formsShown_ = 0;
    bool formShowing_ = false;
    double formTimer_ = 0;
    bool formAnswerPending_ = false;
    ConsentConfig::FormAnswer pendingAnswer_ = ConsentConfig::FormAnswer::Player;
    std::vector<std::string> formAnswers_;

    // rewarded-video network
    bool adsInitialized_ = false;
    std::string gameId_;
    double readyIn_ = 0;
    std::string showingPlacement_;
    double adLeft_ = 0;
    bool skipPending_ = false;
    std::vector<std::string> shownPlacements_;
    std::vector<std::pair<std::string, bool>> finished_;

    std::vector<std::string> openedUrls_;
    std::vector<std::string> sharedTexts_;

    engine::Node* overlay_ = nullptr;     // retained
    engine::Label* countdown_ = nullptr;  // child of overlay_
};

// The desktop main's two calls: before parsing, register --services FILE; after parsing,
// read the file (a bad one: a message on stderr and the defaults), install the host as the
// game's HostBridge and add its section to the run report. stopDesktopHost uninstalls it; call
// it before the director is torn down.
void installDesktopHost(engine::OptionParser& options);
void startDesktopHost();
void stopDesktopHost();
// The host installed by startDesktopHost, or nullptr.
DesktopHost* desktopHost();
// The file given to --services ("" without one); other desktop services read their own sections.
const std::string& servicesPath();

}  // namespace desktop
