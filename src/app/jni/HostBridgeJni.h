// The Android host bridge: the game's HostBridge calls as static Java methods of the host
// classes, and the host classes' native methods.
//
// Calls into Java. Each call looks up its class and static method by name and signature at the
// moment of the call (the host may load its classes late, or not at all in a stripped build). A
// failed lookup skips the call: nothing happens, isAdReady answers false, and the Java exception
// the failed lookup raised is cleared, so the game's next JNI call starts clean. An exception
// thrown by the Java method itself is cleared the same way.
//
//   ConsentImp.updateConsentStatus  ()V
//   ConsentImp.showConsentForm      ()V
//   UnityAdsImp.initialize          (Ljava/lang/String;)V
//   UnityAdsImp.isReady             (Ljava/lang/String;)Z
//   UnityAdsImp.showAds             (Ljava/lang/String;)V
//   SocialShare.share               ()V
//
// Native methods (registered by registerHostNatives, which the library's JNI_OnLoad calls). They
// run on a host thread, convert their arguments (a null string is an empty one) and hand the
// call to HostNative, which posts it to the game's main thread:
//
//   ConsentImp.nativeSetEeaUser                   (Z)V
//   ConsentImp.nativeSetConsentStatus             (Z)V
//   ConsentImp.nativeOnConsentFormError           ()V
//   ConsentImp.nativeOnFailedToUpdateConsentInfo  ()V
//   UnityAdsListener.onAdFinished                 (ZLjava/lang/String;)V
//
// The classes live in one Java package (host_config::kJavaPackage, the PELLARO_JAVA_PACKAGE
// setting); the constructor and registerHostNatives take another for tests.
#pragma once

#include <jni.h>

#include <string>

#include "app/HostBridge.h"

class JniHostBridge : public HostBridge {
public:
    explicit JniHostBridge(JavaVM* vm, std::string javaPackage = host_config::kJavaPackage);

    void updateConsentStatus() override;
    void showConsentForm() override;
    void initializeAds(const std::string& gameId) override;
    bool isAdReady(const std::string& placementId) override;
    void showAds(const std::string& placementId) override;
    void share() override;

    const std::string& javaPackage() const { return package_; }

private:
    // The calling thread's environment (attached on first use), with no exception pending.
    JNIEnv* env() const;
    // Calls a static void method with no argument or with one string argument.
    void callVoid(const char* cls, const char* method, const char* signature, const std::string* arg) const;

    JavaVM* vm_;
    std::string package_;
};

// Registers the native methods of ConsentImp and UnityAdsListener. Returns false (with no
// exception pending) when a class is missing or registration fails; the classes found are
// registered all the same.
bool registerHostNatives(JNIEnv* env, const std::string& javaPackage = host_config::kJavaPackage);

// A Java string as UTF-8: null is "", unpaired surrogates become U+FFFD.
std::string jstringToUtf8(JNIEnv* env, jstring s);
