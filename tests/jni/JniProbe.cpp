// The test-only natives of HostCheck: what the game's screens would do, reached from the Java
// side. Linked against orbling_jni, so it works on the very managers the host talks to.
#include <jni.h>

#include <string>

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "game/app/GameApp.h"
#include "game/host/AchievementIds.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/PaymentMgr.h"
#include "game/host/PaymentTable.h"
#include "game/host/PaySuccessScene.h"
#include "game/jni/JniString.h"
#include "game/user/UserDataMgr.h"

namespace {

// PaymentMgr wants a screen to tell about a finished purchase. The empty override gives it one
// that accepts the result and does nothing, so no user interface has to exist.
struct ProbeScene final : PaySuccessScene {
    void OnPaySuccess(std::string) override {}
};

// The function-local static is built on the first call and lives until the process ends.
// PaymentMgr is given its bare address, so the object must not be a local of initManagers, which
// would be gone when that call returns.
ProbeScene& probeScene() {
    static ProbeScene scene;
    return scene;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_appshell_cpp_HostCheck_initManagers(JNIEnv* env, jclass, jstring dir) {
    // The directory from Java is set before GameApp::Init, so any file work done during start-up
    // already sees it.
    engine::FileUtils::getInstance().setWritablePath(JniStringToUtf8(env, dir));
    GameApp::Init();
    PaymentMgr::GetInstance()->SetPayFinishScene(&probeScene());
}

JNIEXPORT void JNICALL Java_org_appshell_cpp_HostCheck_reportClick(JNIEnv*, jclass) {
    AndroidEventMgr::GetInstance()->NotifyUnlockAchievement(AchievementIds::Click, false, 1);
}

JNIEXPORT void JNICALL Java_org_appshell_cpp_HostCheck_payFirstPack(JNIEnv*, jclass) {
    PaymentMgr::GetInstance()->internalPay(PayDataItemID_0);
}

JNIEXPORT void JNICALL Java_org_appshell_cpp_HostCheck_setNotice(JNIEnv*, jclass, jboolean on) {
    // jboolean is an 8-bit integer, not a bool. Only the value JNI_TRUE switches the notice on.
    UserDataMgr::GetInstance()->setNotice(on == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_org_appshell_cpp_HostCheck_startEnergy(JNIEnv*, jclass, jint seconds) {
    UserDataMgr* user = UserDataMgr::GetInstance();
    // The period starts at the current second, and its length is given separately. The caller must
    // pass a non-negative length, as the unsigned cast would turn -1 into 4294967295.
    user->setEnergyStartTime(static_cast<std::uint32_t>(engine::Clock::now()));
    user->setEnergyLengthOfTime(static_cast<std::uint32_t>(seconds));
}

JNIEXPORT jint JNICALL Java_org_appshell_cpp_HostCheck_coins(JNIEnv*, jclass) {
    return UserDataMgr::GetInstance()->getCoin();
}

JNIEXPORT jstring JNICALL Java_org_appshell_cpp_HostCheck_language(JNIEnv* env, jclass) {
    return JniNewString(env, AndroidEventMgr::GetInstance()->getLanguage());
}

JNIEXPORT jboolean JNICALL Java_org_appshell_cpp_HostCheck_signedIn(JNIEnv*, jclass) {
    return AndroidEventMgr::GetInstance()->getIsSignIn() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_appshell_cpp_HostCheck_statistics(JNIEnv*, jclass) {
    AndroidEventMgr* bridge = AndroidEventMgr::GetInstance();
    // Each call carries its own fixed name and values, so the three can be told apart on arrival.
    bridge->OnStatisticsEvent("open", 1);
    bridge->OnRecordEvent("record", 2);
    bridge->OnGuanKaEvent("start", "m1", "none");
}

JNIEXPORT jstring JNICALL Java_org_appshell_cpp_HostCheck_channel(JNIEnv* env, jclass) {
    return JniNewString(env, PaymentTable::GetInstance()->getCurrentChannel());
}

JNIEXPORT jint JNICALL Java_org_appshell_cpp_HostCheck_simServiceType(JNIEnv*, jclass) {
    return AndroidEventMgr::GetInstance()->GetCN_SimServiceType();
}

// Texts are UTF-8 inside the library; malformed bytes must reach Java as replacement characters.
JNIEXPORT void JNICALL Java_org_appshell_cpp_HostCheck_sendMalformedText(JNIEnv*, jclass) {
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, \xff and the letter b would become one escape. In UTF-8, ff is never valid, e4 b8
    // lacks its third byte, f0 9f 98 80 is a proper four-byte character and c0 af is an overlong
    // slash. Valid and broken sequences are thus mixed in one text.
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_Share,
                                                      "a\xff"
                                                      "b\xe4\xb8"
                                                      "c\xf0\x9f\x98\x80\xc0\xaf");
}

JNIEXPORT void JNICALL Java_org_appshell_cpp_HostCheck_finishManagers(JNIEnv*, jclass) { GameApp::Finish(); }

}  // extern "C"
