// Process-wide helpers: clamps, dotted-version comparison, the test-version flag, safe-area
// queries, the screenshot, and the functions that reach the host application (store page,
// review, share, package name, device id) through HostBridge.
#pragma once

#include <string>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/types.h"

class AppUtils {
public:
    // Bounds in either order.
    static int clamp(int value, int a, int b);
    static float clampf(float value, float a, float b);
    // Adds 360 while below low, then subtracts 360 while above high, once each in that order: a
    // window narrower than 360 can leave the angle below low.
    static float clampRotation(float angle, float low, float high);
    // Dotted versions compared part by part as numbers ("1.1.10" > "1.1.9", "1.1" = "1.1.0"):
    // negative when a is lower, 0 when equal, positive when a is higher.
    static int compareVersion(std::string a, std::string b);

    static bool isTestVersion() { return _isTestVersion; }
    static void setTestVersion(bool isTest) { _isTestVersion = isTest; }

    static bool hasSafeArea() { return false; }
    static float safeAreaHeight() { return 0.f; }
    // The view's visible rectangle in design points.
    static engine::Rect safeArea();

    // Writes "<writable>/screenshot_<ms>.png".
    static void captureScreen();

    // --- through the host ------------------------------------------------------------------------
    static std::string getBundleIdentifier();
    // https://play.google.com/store/apps/details?id=<package name>
    static std::string getStoreUrl();
    // https://play.google.com/store/apps/developer?id=<developer name>
    static std::string getDeveloperUrl();
    static bool hasNativeReviewController() { return false; }
    static void reviewApp();
    static void openDeveloperPage();
    // Opens any URL with the host's opener; false when it could not.
    static bool openUrl(const std::string& url);
    static void shareApp();
    // The share puts the text on the clipboard instead of opening a share sheet (the desktop).
    static bool shareCopiesText();
    // The same placeholder on every device; the profile mixes it into its digest.
    static std::string getDeviceUUID();

    static constexpr const char* kStoreHost = "https://play.google.com";
    static constexpr const char* kDeveloperName = "Pellaro Studio";
    static constexpr const char* kDevicePlaceholderId = "pellaro-device";

    // A swallowing one-touch listener bound to the scene's onTouchBegan / Moved / Ended /
    // Cancelled, registered at the scene's graph priority.
    template <class T>
    static void addTouchListener(T* scene) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [scene](engine::Touch* t, engine::Event* e) { return scene->onTouchBegan(t, e); };
        listener->onTouchMoved = [scene](engine::Touch* t, engine::Event* e) { scene->onTouchMoved(t, e); };
        listener->onTouchEnded = [scene](engine::Touch* t, engine::Event* e) { scene->onTouchEnded(t, e); };
        listener->onTouchCancelled = [scene](engine::Touch* t, engine::Event* e) { scene->onTouchCancelled(t, e); };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    }

private:
    static bool _isTestVersion;
};
