// The desktop service: the SDK's clients simulated on the desktop, so the game's service layer
// runs unchanged in a window and in headless runs.
//
//   ad client       starts unless the services file says the network is unavailable
//   banner          a "Test banner" strip at its position while shown
//   interstitial    a full-screen test ad above the running scene that ends by itself after its
//                   length (2 s by default) or at its close button ("admob.close")
//   rewarded video  a full-screen test ad with a countdown (5 s by default); it rewards when it
//                   runs to the end, not when closed early ("admob.close")
//   loads           complete after their latency, with "no fill" when the file says so
//   remote config   the file's values, served after a short latency; or a fetch that completes
//                   with an error (the cached / default values stay), or one that turns invalid
//   analytics       every event appended as one JSON line to <writable>/analytics.jsonl
//
// Time is the director's frame time (the backend ticks on the engine scheduler at priority -1,
// before the service layer), so headless runs repeat exactly. The overlays are named
// "admob.interstitial" and "admob.video" and follow scene switches.
//
// Configuration: the "ads.admob" and "remoteConfig" sections of the desktop services file
// (host/desktop/README.md).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/app.h"

namespace engine {
class Node;
class Label;
}  // namespace engine

namespace sdk::desktop {

struct FormatConfig {
    bool fill = true;
    double latency = 0.5;  // seconds from a call to its result
    double length = 0.0;   // seconds on screen (interstitial, video)
    bool showFails = false;
};

struct AdmobConfig {
    bool available = true;
    FormatConfig banner{true, 0.5, 0.0, false};
    FormatConfig interstitial{true, 0.5, 2.0, false};
    FormatConfig video{true, 0.5, 5.0, false};
    float rewardAmount = 1.f;
    std::string rewardType = "gems";
};

struct RemoteConfigConfig {
    enum class Fetch { Ok, Error, Invalid };
    double latency = 0.3;
    Fetch fetch = Fetch::Ok;
    // When not empty, the result of each fetch in turn (the last one repeats); `fetch` is its first.
    std::vector<Fetch> fetches;
    std::map<std::string, Variant> values;
};

struct DesktopConfig {
    AdmobConfig admob;
    RemoteConfigConfig remoteConfig;
    std::string fontFile = "fonts/NotoSans-Regular.ttf";
    std::string analyticsFile = "analytics.jsonl";  // in the writable directory
};

// Reads the "ads.admob" and "remoteConfig" sections of a services file's text; other sections
// are left alone. On any error returns false with `error` naming the member, and leaves `out` at
// its defaults.
bool parseDesktopConfig(const std::string& text, DesktopConfig& out, std::string& error);
bool loadDesktopConfig(const std::string& path, DesktopConfig& out, std::string& error);

// Installs the desktop service configured from a services file ("" or a file that cannot be used:
// the built-in defaults, with the reason on stderr). Returns the installed backend.
class DesktopBackend;
DesktopBackend* installFromServicesFile(const std::string& path);

class DesktopBackend : public Backend {
public:
    static constexpr int kOverlayZ = 100001;

    explicit DesktopBackend(DesktopConfig config = {});
    ~DesktopBackend() override;

    // Installs a desktop backend as the SDK's current one and returns it.
    static DesktopBackend* install(DesktopConfig config = {});

    ads::AdClient& adClient() override;
    std::unique_ptr<ads::BannerView> createBannerView() override;
    std::unique_ptr<ads::InterstitialAd> createInterstitialAd() override;
    ads::RewardedVideo& rewardedVideo() override;
    analytics::AnalyticsClient& analytics() override;
    remote_config::RemoteConfigClient& remoteConfig() override;

    // One frame: latencies, the ad on screen, and its overlay kept on the running scene.
    void update(float dt);

    const DesktopConfig& config() const { return config_; }
    // The full-screen ad on screen: "interstitial", "video" or "".
    const std::string& showing() const { return showingKind_; }
    // Closes the ad on screen as its close button does.
    void closeAd();
    int eventsLogged() const { return eventsLogged_; }
    std::string analyticsPath() const;

    // --- used by the simulated clients ----------------------------------------------------------
    // A future completed with `error` after `seconds` (invalid instead when `invalidate`).
    Future<> later(double seconds, int error, bool invalidate = false);
    struct Showing {
        std::string kind;
        double length = 0;
        std::function<void(bool toEnd)> onEnd;  // ran to its end, or closed
    };
    void beginShow(Showing show);
    void logEventLine(const std::string& line);

private:
    class AdClientImpl;
    class VideoImpl;
    class AnalyticsImpl;
    class RemoteConfigImpl;

    void ensureTicking();
    void attachOverlay();
    void dropOverlay();
    engine::Node* buildOverlay();
    void endShow(bool toEnd);

    struct Timed {
        double left;
        Completer<> completer;
        int error;
        bool invalidate;
    };

    DesktopConfig config_;
    std::vector<Timed> timed_;
    double now_ = 0;

    std::string showingKind_;
    double showLeft_ = 0;
    std::function<void(bool)> onShowEnd_;
    bool closePending_ = false;
    engine::Node* overlay_ = nullptr;     // retained
    engine::Label* countdown_ = nullptr;  // child of overlay_
    // The overlay's texts still to put on, one a frame: making and drawing them all in the
    // frame the ad goes up would hold that frame several milliseconds.
    std::vector<std::function<void()>> pendingTexts_;
    int eventsLogged_ = 0;

    std::unique_ptr<AdClientImpl> adClient_;
    std::unique_ptr<VideoImpl> video_;
    std::unique_ptr<AnalyticsImpl> analytics_;
    std::unique_ptr<RemoteConfigImpl> remoteConfig_;
};

}  // namespace sdk::desktop
