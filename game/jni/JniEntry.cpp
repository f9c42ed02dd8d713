// The native entry points a Java host calls, with their exact Java names, and the library's load
// hook, which installs the JNI host link. Host messages are handled synchronously inside the call,
// so the host calls these on the engine's main thread. No C++ exception may cross into the JVM:
// one that escapes a handler is logged and the call returns normally.
#include <jni.h>

#include <exception>

#include "engine/base/Log.h"
#include "game/host/AndroidEventMgr.h"
#include "game/jni/JniHostLink.h"
#include "game/jni/JniString.h"

namespace {

JniHostLink*& installedLink() {
    static JniHostLink* link = nullptr;
    return link;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    if (installedLink() == nullptr) {
        installedLink() = new JniHostLink(vm);
        engine::HostLink::setCurrent(installedLink());
    }
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    engine::HostLink::setCurrent(nullptr);
    delete installedLink();
    installedLink() = nullptr;
}

extern "C" JNIEXPORT void JNICALL Java_org_appshell_cpp_AppActivity_nativeSendMessageToCPP(JNIEnv* env, jobject,
                                                                                           jint type, jstring text) {
    std::string message = JniStringToUtf8(env, text);
    try {
        AndroidEventMgr::ReceiveHostMessage(type, message);
    } catch (const std::exception& error) {
        engine::log("nativeSendMessageToCPP: message %d failed: %s", static_cast<int>(type), error.what());
    }
}

extern "C" JNIEXPORT jint JNICALL Java_org_appshell_cpp_AppActivity_GetNativeEnergyRemainingTime(JNIEnv*, jobject) {
    try {
        return AndroidEventMgr::GetNativeEnergyRemainingTime();
    } catch (const std::exception& error) {
        engine::log("GetNativeEnergyRemainingTime failed: %s", error.what());
        return 0;
    }
}
