#include "app/jni/HostBridgeJni.h"

#include <vector>

#include "engine/core/utf8.h"

namespace {

void clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

// A local class reference released when it goes out of scope; null when the class is missing.
class LocalClass {
public:
    LocalClass(JNIEnv* env, const std::string& name) : env_(env), cls_(env->FindClass(name.c_str())) {
        if (!cls_) clearException(env);
    }
    ~LocalClass() {
        if (cls_) env_->DeleteLocalRef(cls_);
    }
    LocalClass(const LocalClass&) = delete;
    LocalClass& operator=(const LocalClass&) = delete;
    jclass get() const { return cls_; }

private:
    JNIEnv* env_;
    jclass cls_;
};

jmethodID staticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    if (!id) clearException(env);
    return id;
}

// --- the native methods ---------------------------------------------------------------------------

void JNICALL nativeSetEeaUser(JNIEnv*, jclass, jboolean eea) { HostNative::setEeaUser(eea == JNI_TRUE); }

void JNICALL nativeSetConsentStatus(JNIEnv*, jclass, jboolean personalized) {
    HostNative::setConsentStatus(personalized == JNI_TRUE);
}

void JNICALL nativeOnConsentFormError(JNIEnv*, jclass) { HostNative::onConsentFormError(); }

void JNICALL nativeOnFailedToUpdateConsentInfo(JNIEnv*, jclass) { HostNative::onFailedToUpdateConsentInfo(); }

void JNICALL nativeOnAdFinished(JNIEnv* env, jclass, jboolean rewarded, jstring placementId) {
    HostNative::onAdFinished(rewarded == JNI_TRUE, jstringToUtf8(env, placementId));
}

// NewStringUTF wants modified UTF-8 and misreads anything else; the ids passed here come from
// remote configuration, so they are decoded leniently (bad bytes become U+FFFD) into UTF-16.
jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    units.reserve(utf8.size());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const engine::utf8::Decoded d = engine::utf8::decode(utf8, i);
        uint32_t cp = d.codePoint;
        i += d.length;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(jchar(0xD800 + (cp >> 10)));
            units.push_back(jchar(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(jchar(cp));
        }
    }
    jstring s = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (!s) clearException(env);
    return s;
}

bool registerClass(JNIEnv* env, const std::string& name, const JNINativeMethod* methods, jint count) {
    LocalClass cls(env, name);
    if (!cls.get()) return false;
    if (env->RegisterNatives(cls.get(), methods, count) != JNI_OK) {
        clearException(env);
        return false;
    }
    return true;
}

}  // namespace

std::string jstringToUtf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    jsize length = env->GetStringLength(s);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    if (length > 0) env->GetStringRegion(s, 0, length, units.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            engine::utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            engine::utf8::append(out, 0xFFFD);
        } else {
            engine::utf8::append(out, u);
        }
    }
    return out;
}

bool registerHostNatives(JNIEnv* env, const std::string& javaPackage) {
    static const JNINativeMethod consent[] = {
        {const_cast<char*>("nativeSetEeaUser"), const_cast<char*>("(Z)V"), reinterpret_cast<void*>(&nativeSetEeaUser)},
        {const_cast<char*>("nativeSetConsentStatus"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(&nativeSetConsentStatus)},
        {const_cast<char*>("nativeOnConsentFormError"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativeOnConsentFormError)},
        {const_cast<char*>("nativeOnFailedToUpdateConsentInfo"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativeOnFailedToUpdateConsentInfo)},
    };
    static const JNINativeMethod listener[] = {
        {const_cast<char*>("onAdFinished"), const_cast<char*>("(ZLjava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeOnAdFinished)},
    };
    bool ok = registerClass(env, javaPackage + "/ConsentImp", consent, 4);
    ok = registerClass(env, javaPackage + "/UnityAdsListener", listener, 1) && ok;
    return ok;
}

// --- calls into Java ------------------------------------------------------------------------------

JniHostBridge::JniHostBridge(JavaVM* vm, std::string javaPackage) : vm_(vm), package_(std::move(javaPackage)) {}

JNIEnv* JniHostBridge::env() const {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) {
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    } else if (got != JNI_OK) {
        return nullptr;
    }
    clearException(env);
    return env;
}

void JniHostBridge::callVoid(const char* cls, const char* method, const char* signature,
                             const std::string* arg) const {
    JNIEnv* e = env();
    if (!e) return;
    LocalClass c(e, package_ + "/" + cls);
    if (!c.get()) return;
    jmethodID id = staticMethod(e, c.get(), method, signature);
    if (!id) return;
    if (arg) {
        jstring s = newJavaString(e, *arg);
        if (!s) return;
        e->CallStaticVoidMethod(c.get(), id, s);
        e->DeleteLocalRef(s);
    } else {
        e->CallStaticVoidMethod(c.get(), id);
    }
    clearException(e);
}

void JniHostBridge::updateConsentStatus() { callVoid("ConsentImp", "updateConsentStatus", "()V", nullptr); }

void JniHostBridge::showConsentForm() { callVoid("ConsentImp", "showConsentForm", "()V", nullptr); }

void JniHostBridge::initializeAds(const std::string& gameId) {
    callVoid("UnityAdsImp", "initialize", "(Ljava/lang/String;)V", &gameId);
}

bool JniHostBridge::isAdReady(const std::string& placementId) {
    JNIEnv* e = env();
    if (!e) return false;
    LocalClass c(e, package_ + "/UnityAdsImp");
    if (!c.get()) return false;
    jmethodID id = staticMethod(e, c.get(), "isReady", "(Ljava/lang/String;)Z");
    if (!id) return false;
    jstring s = newJavaString(e, placementId);
    if (!s) return false;
    jboolean ready = e->CallStaticBooleanMethod(c.get(), id, s);
    e->DeleteLocalRef(s);
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        return false;
    }
    return ready == JNI_TRUE;
}

void JniHostBridge::showAds(const std::string& placementId) {
    callVoid("UnityAdsImp", "showAds", "(Ljava/lang/String;)V", &placementId);
}

void JniHostBridge::share() { callVoid("SocialShare", "share", "()V", nullptr); }
