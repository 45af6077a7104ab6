// The JNI bridge inside a real JVM, from both sides: the game's calls reach the host classes by
// name and signature, broken or missing host classes are skipped cleanly, and the natives called
// on Java threads reach the game only through the main thread's queue.
//
// A process can create one JVM only, so every JNI test lives in this executable and shares the
// VM of one global environment.
#include <gtest/gtest.h>

#include <jni.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/jni/HostBridgeJni.h"
#include "engine/core/main_thread.h"

namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + PELLARO_JNI_CLASSPATH;
        JavaVMOption options[2];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>("-Xcheck:jni");  // JNI misuse aborts the test
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
    }
    // The VM is left to the process's exit: a destroyed VM cannot be created again anyway.
};

const auto* const g_jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// The package the build put the host classes in.
const char* const kPackage = host_config::kJavaPackage;

class JniTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_env, nullptr);
        env = g_env;
        engine::main_thread::drain();
        takeCalls();
        mainThread = std::this_thread::get_id();
    }
    void TearDown() override {
        EXPECT_FALSE(env->ExceptionCheck());
        env->ExceptionClear();
        hostCallbacks() = HostCallbacks{};
        engine::main_thread::drain();
    }

    jclass cls(const std::string& name) {
        jclass c = env->FindClass((std::string(kPackage) + "/" + name).c_str());
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // HostCalls.take(): what the host classes were asked since the last take.
    std::string takeCalls() {
        jclass c = cls("HostCalls");
        jmethodID take = env->GetStaticMethodID(c, "take", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(c, take));
        EXPECT_FALSE(env->ExceptionCheck());
        std::string out = jstringToUtf8(env, s);
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(c);
        return out;
    }
    void setReady(const char* placement, bool ready) {
        jclass c = cls("UnityAdsImp");
        jmethodID m = env->GetStaticMethodID(c, "setReady", "(Ljava/lang/String;Z)V");
        jstring p = env->NewStringUTF(placement);
        env->CallStaticVoidMethod(c, m, p, jboolean(ready));
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(p);
        env->DeleteLocalRef(c);
    }
    // Runs HostThread.<method>(args) and expects the Java thread to have thrown nothing.
    template <class... Args>
    void onHostThread(const char* method, const char* signature, Args... args) {
        jclass c = cls("HostThread");
        jmethodID m = env->GetStaticMethodID(c, method, signature);
        ASSERT_NE(m, nullptr) << method;
        auto thrown = static_cast<jstring>(env->CallStaticObjectMethod(c, m, args...));
        ASSERT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(jstringToUtf8(env, thrown), "") << method;
        env->DeleteLocalRef(thrown);
        env->DeleteLocalRef(c);
    }

    JNIEnv* env = nullptr;
    std::thread::id mainThread;
};

TEST_F(JniTest, EveryCallReachesItsJavaMethod) {
    JniHostBridge bridge(g_vm);
    EXPECT_EQ(bridge.javaPackage(), kPackage);
    setReady("rewardedVideo", true);
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* received;
    } cases[] = {
        {"updateConsentStatus", [&] { bridge.updateConsentStatus(); }, "ConsentImp.updateConsentStatus()"},
        {"showConsentForm", [&] { bridge.showConsentForm(); }, "ConsentImp.showConsentForm()"},
        {"initialize", [&] { bridge.initializeAds("1234567"); }, "UnityAdsImp.initialize(1234567)"},
        {"isReady yes", [&] { EXPECT_TRUE(bridge.isAdReady("rewardedVideo")); }, "UnityAdsImp.isReady(rewardedVideo)"},
        {"isReady no", [&] { EXPECT_FALSE(bridge.isAdReady("video")); }, "UnityAdsImp.isReady(video)"},
        {"showAds", [&] { bridge.showAds("video"); }, "UnityAdsImp.showAds(video)"},
        {"share", [&] { bridge.share(); }, "SocialShare.share()"},
        // Text from remote configuration: any UTF-8 arrives whole; bytes that are not UTF-8
        // arrive as U+FFFD instead of being misread by the VM.
        {"initialize UTF-8", [&] { bridge.initializeAds("g\xc3\xa4me-\xf0\x9f\x8e\xb9"); },
         "UnityAdsImp.initialize(g\xc3\xa4me-\xf0\x9f\x8e\xb9)"},
        {"initialize bad bytes", [&] { bridge.initializeAds("a\xff" "b\xc3"); },
         "UnityAdsImp.initialize(a\xef\xbf\xbd" "b\xef\xbf\xbd)"},
        {"initialize empty", [&] { bridge.initializeAds(""); }, "UnityAdsImp.initialize()"},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_FALSE(env->ExceptionCheck()) << c.name;
        EXPECT_EQ(takeCalls(), c.received) << c.name;
    }
    setReady("rewardedVideo", false);
}

TEST_F(JniTest, MissingClassesAndMethodsSkipTheCall) {
    // com/pellaro/broken has the classes with wrong signatures, instance methods, methods that
    // throw, and no UnityAdsListener; com/pellaro/absent has nothing.
    for (const char* package : {"com/pellaro/broken", "com/pellaro/absent"}) {
        SCOPED_TRACE(package);
        JniHostBridge bridge(g_vm, package);
        std::pair<const char*, std::function<void()>> calls[] = {
            {"updateConsentStatus", [&] { bridge.updateConsentStatus(); }},
            {"showConsentForm", [&] { bridge.showConsentForm(); }},
            {"initialize", [&] { bridge.initializeAds("1234567"); }},
            {"isReady", [&] { EXPECT_FALSE(bridge.isAdReady("rewardedVideo")); }},
            {"showAds", [&] { bridge.showAds("video"); }},
            {"share", [&] { bridge.share(); }},
        };
        for (const auto& [name, call] : calls) {
            call();
            EXPECT_FALSE(env->ExceptionCheck()) << name << " left an exception pending";
        }
        EXPECT_EQ(takeCalls(), "");  // nothing reached the real host classes either

        EXPECT_FALSE(registerHostNatives(env, package));
        EXPECT_FALSE(env->ExceptionCheck());
    }
    // A bridge without a VM answers like no host at all.
    JniHostBridge none(nullptr);
    none.share();
    EXPECT_FALSE(none.isAdReady("video"));
}

struct Seen {
    std::vector<std::string> events;
    bool offMainThread = false;
};

TEST_F(JniTest, NativesFromJavaThreadsWaitForTheMainThread) {
    ASSERT_TRUE(registerHostNatives(env));
    Seen seen;
    auto note = [&seen, this](std::string what) {
        if (std::this_thread::get_id() != mainThread) seen.offMainThread = true;
        seen.events.push_back(std::move(what));
    };
    HostCallbacks& cb = hostCallbacks();
    cb.setEeaUser = [note](bool eea) { note(std::string("setEeaUser ") + (eea ? "true" : "false")); };
    cb.setConsentStatus = [note](bool p) { note(std::string("setConsentStatus ") + (p ? "true" : "false")); };
    cb.onConsentFormError = [note] { note("onConsentFormError"); };
    cb.onFailedToUpdateConsentInfo = [note] { note("onFailedToUpdateConsentInfo"); };
    cb.onAdFinished = [note](bool rewarded, const std::string& placement) {
        note(std::string("onAdFinished ") + (rewarded ? "true" : "false") + " [" + placement + "]");
    };

    jstring rewardedVideo = env->NewStringUTF("rewardedVideo");
    jstring emoji = env->NewStringUTF("\xed\xa0\xbc\xed\xbe\xb9");  // modified UTF-8 of U+1F3B9
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* seen;
    } cases[] = {
        {"eea", [&] { onHostThread("setEeaUser", "(Z)Ljava/lang/String;", jboolean(true)); }, "setEeaUser true"},
        {"not eea", [&] { onHostThread("setEeaUser", "(Z)Ljava/lang/String;", jboolean(false)); }, "setEeaUser false"},
        {"personalised", [&] { onHostThread("setConsentStatus", "(Z)Ljava/lang/String;", jboolean(true)); },
         "setConsentStatus true"},
        {"non-personalised", [&] { onHostThread("setConsentStatus", "(Z)Ljava/lang/String;", jboolean(false)); },
         "setConsentStatus false"},
        {"form error", [&] { onHostThread("consentFormError", "()Ljava/lang/String;"); }, "onConsentFormError"},
        {"status failed", [&] { onHostThread("failedToUpdateConsentInfo", "()Ljava/lang/String;"); },
         "onFailedToUpdateConsentInfo"},
        {"ad finished", [&] { onHostThread("adFinished", "(ZLjava/lang/String;)Ljava/lang/String;", jboolean(true), rewardedVideo); },
         "onAdFinished true [rewardedVideo]"},
        {"null placement", [&] { onHostThread("adFinished", "(ZLjava/lang/String;)Ljava/lang/String;", jboolean(false), jstring(nullptr)); },
         "onAdFinished false []"},
        {"placement outside the BMP", [&] { onHostThread("adFinished", "(ZLjava/lang/String;)Ljava/lang/String;", jboolean(true), emoji); },
         "onAdFinished true [\xf0\x9f\x8e\xb9]"},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_TRUE(seen.events.empty()) << c.name << ": game state changed on the host thread";
        EXPECT_EQ(engine::main_thread::pending(), 1) << c.name;
        EXPECT_EQ(engine::main_thread::drain(), 1) << c.name;
        EXPECT_EQ(seen.events, std::vector<std::string>{c.seen}) << c.name;
        seen.events.clear();
    }
    EXPECT_FALSE(seen.offMainThread);
    env->DeleteLocalRef(rewardedVideo);
    env->DeleteLocalRef(emoji);

    // Without a handler the answer is dropped on the main thread, not kept or crashed on.
    hostCallbacks() = HostCallbacks{};
    onHostThread("setEeaUser", "(Z)Ljava/lang/String;", jboolean(true));
    EXPECT_EQ(engine::main_thread::drain(), 1);
}

TEST_F(JniTest, JavaStringsToUtf8) {
    EXPECT_EQ(jstringToUtf8(env, nullptr), "");
    const jchar units[] = {'a', 0x00e9, 0xd83c, 0xdfb9, 0xd800, 'z', 0xdc00, 0};
    jstring s = env->NewString(units, 8);
    // Lone surrogates become U+FFFD; an embedded NUL stays a NUL byte, not C0 80.
    EXPECT_EQ(jstringToUtf8(env, s),
              std::string("a\xc3\xa9\xf0\x9f\x8e\xb9\xef\xbf\xbdz\xef\xbf\xbd\0", 15));
    env->DeleteLocalRef(s);
}

}  // namespace
