// The library's entry when the Android host loads it: register the host classes' native
// methods and make the JNI bridge the game's host.
#include <memory>

#include "app/jni/HostBridgeJni.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    registerHostNatives(env);
    HostBridge::install(std::make_unique<JniHostBridge>(vm));
    return JNI_VERSION_1_6;
}
