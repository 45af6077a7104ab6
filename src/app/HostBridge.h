// The seam between the game and the application that hosts it.
//
// Calls into the host go through HostBridge::current(): the Android build installs the JNI
// bridge (app/jni/HostBridgeJni.h), the desktop build its simulated host (host/desktop). With
// nothing installed, the base class answers as a host that has none of these services: calls
// do nothing, no ad is ever ready, no URL opens.
//
// Answers from the host come through the functions of namespace HostNative. The host calls them
// on a thread of its own; each one only posts its work to the main thread
// (engine::main_thread::post), where the game's handler installed in hostCallbacks() runs during
// the next frame's drain. The handlers are set and read on the main thread only.
//
// Header-only on purpose: both hosts implement it without linking the game's libraries.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/main_thread.h"

// Set by the build for every game library and the desktop host (the PELLARO_JAVA_PACKAGE cache
// setting, src/app/jni/CMakeLists.txt); the fallback is the same default.
#ifndef PELLARO_JAVA_PACKAGE
#define PELLARO_JAVA_PACKAGE "com/pellaro/piano"
#endif

namespace host_config {
// The Java package of the host classes, in JNI's slash form. The one place that names it.
inline constexpr const char* kJavaPackage = PELLARO_JAVA_PACKAGE;

// The same package in dotted form ("com.pellaro.piano"): the application's package name.
inline std::string dottedJavaPackage() {
    std::string name = kJavaPackage;
    for (char& c : name) {
        if (c == '/') c = '.';
    }
    return name;
}
}  // namespace host_config

class HostBridge {
public:
    HostBridge() = default;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;
    virtual ~HostBridge() = default;

    // ConsentImp.updateConsentStatus: answered by HostNative::setEeaUser or
    // HostNative::onFailedToUpdateConsentInfo.
    virtual void updateConsentStatus() {}
    // ConsentImp.showConsentForm: answered by HostNative::setConsentStatus or
    // HostNative::onConsentFormError.
    virtual void showConsentForm() {}

    // UnityAdsImp.initialize(gameId): the rewarded-video network starts.
    virtual void initializeAds(const std::string& gameId) { (void)gameId; }
    // UnityAdsImp.isReady(placementId): false whenever the host cannot be asked.
    virtual bool isAdReady(const std::string& placementId) {
        (void)placementId;
        return false;
    }
    // UnityAdsImp.showAds(placementId): the placement plays, then HostNative::onAdFinished.
    virtual void showAds(const std::string& placementId) { (void)placementId; }

    // SocialShare.share: the share sheet (the desktop copies the share text to the clipboard).
    virtual void share() {}
    // Whether share() copies the text to the clipboard rather than showing a share sheet.
    virtual bool shareCopiesText() const { return false; }

    // The application's package name.
    virtual std::string packageName() const { return host_config::dottedJavaPackage(); }
    // Opens a URL with the system's opener; false when it could not.
    virtual bool openUrl(const std::string& url) {
        (void)url;
        return false;
    }

    // The installed bridge, or a base HostBridge when none is; never null.
    static HostBridge* current() {
        std::unique_ptr<HostBridge>& slot = installed();
        if (!slot) slot = std::make_unique<HostBridge>();
        return slot.get();
    }
    // Replaces the installed bridge (nullptr: back to the base one). Main thread, at start-up
    // or teardown.
    static void install(std::unique_ptr<HostBridge> bridge) { installed() = std::move(bridge); }

private:
    static std::unique_ptr<HostBridge>& installed() {
        static std::unique_ptr<HostBridge> slot;
        return slot;
    }
};

// The game's handlers of the host's answers. Empty handlers drop the answer.
struct HostCallbacks {
    std::function<void(bool eea)> setEeaUser;                 // ConsentImp.nativeSetEeaUser
    std::function<void(bool personalized)> setConsentStatus;  // ConsentImp.nativeSetConsentStatus
    std::function<void()> onConsentFormError;                 // ConsentImp.nativeOnConsentFormError
    std::function<void()> onFailedToUpdateConsentInfo;        // ConsentImp.nativeOnFailedToUpdateConsentInfo
    std::function<void(bool rewarded, const std::string& placementId)> onAdFinished;  // UnityAdsListener
};

inline HostCallbacks& hostCallbacks() {
    static HostCallbacks callbacks;
    return callbacks;
}

// What the host's native methods do: any thread; the handler runs on the main thread.
namespace HostNative {
inline void setEeaUser(bool eea) {
    engine::main_thread::post([eea] {
        if (hostCallbacks().setEeaUser) hostCallbacks().setEeaUser(eea);
    });
}
inline void setConsentStatus(bool personalized) {
    engine::main_thread::post([personalized] {
        if (hostCallbacks().setConsentStatus) hostCallbacks().setConsentStatus(personalized);
    });
}
inline void onConsentFormError() {
    engine::main_thread::post([] {
        if (hostCallbacks().onConsentFormError) hostCallbacks().onConsentFormError();
    });
}
inline void onFailedToUpdateConsentInfo() {
    engine::main_thread::post([] {
        if (hostCallbacks().onFailedToUpdateConsentInfo) hostCallbacks().onFailedToUpdateConsentInfo();
    });
}
inline void onAdFinished(bool rewarded, std::string placementId) {
    engine::main_thread::post([rewarded, placementId = std::move(placementId)] {
        if (hostCallbacks().onAdFinished) hostCallbacks().onAdFinished(rewarded, placementId);
    });
}
}  // namespace HostNative
