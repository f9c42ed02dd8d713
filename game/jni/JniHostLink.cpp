/*
 * Carries calls from the library to the Java activity and plug-in class, looking up the class and
 * method afresh on each call. getActivityObj has to succeed first, because the message and event
 * calls go to the activity_ reference it stores and return false without one. The two plug-in
 * queries call static methods instead and hand activity_ over as an argument. Each call follows
 * the same path: get the thread's JNIEnv, find the class and method, convert the text, call, clear
 * an exception, delete the local references.
 */
#include "game/jni/JniHostLink.h"

#include "engine/base/Log.h"
#include "game/jni/JniString.h"

namespace {

constexpr const char* kActivityClass = "org/appshell/cpp/AppActivity";
constexpr const char* kPlugInClass = "com/tovra/normalplugin/NormalPlugIn";

// Logs and clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    // Most JNI functions must not be called while an exception is pending, so it is cleared before
    // the caller goes on to delete references or make further calls.
    env->ExceptionClear();
    engine::log("JniHelper: exception in %s", what);
    return true;
}

jclass findClass(JNIEnv* env, const char* name) {
    jclass cls = env->FindClass(name);
    if (cls == nullptr) {
        // A failed FindClass returns null and also leaves a Java error pending, which has to go
        // before the next JNI call. On success the caller owns the returned local reference and
        // deletes it.
        env->ExceptionClear();
        engine::log("JniHelper: Failed to find class %s", name);
    }
    return cls;
}

jmethodID findStaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (method == nullptr) {
        // A failed lookup leaves a NoSuchMethodError pending. The signature must match the Java
        // declaration exactly, return type included, or the method counts as missing. A method id
        // is not a reference, so callers have nothing to delete.
        env->ExceptionClear();
        engine::log("JniHelper: Failed to find static method id of %s %s", name, signature);
    }
    return method;
}

jmethodID findMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID method = env->GetMethodID(cls, name, signature);
    if (method == nullptr) {
        env->ExceptionClear();
        engine::log("JniHelper: Failed to find method id of %s %s", name, signature);
    }
    return method;
}

}  // namespace

JniHostLink::~JniHostLink() { releaseActivity(); }

// A JNIEnv is valid only on its own thread, so it is asked for on each call and not stored. A
// thread the JVM does not know yet is attached first; null means that failed too.
JNIEnv* JniHostLink::env() const {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
    engine::log("JniHelper: cannot attach the thread to the JVM");
    return nullptr;
}

void JniHostLink::releaseActivity() {
    if (activity_ == nullptr) return;
    if (JNIEnv* e = env()) e->DeleteGlobalRef(activity_);
    activity_ = nullptr;
}

bool JniHostLink::getActivityObj() {
    JNIEnv* e = env();
    if (e == nullptr) return false;
    jclass cls = findClass(e, kActivityClass);
    if (cls == nullptr) return false;
    bool found = false;
    if (jmethodID method = findStaticMethod(e, cls, "GetActivityObj", "()Lorg/appshell/cpp/AppActivity;")) {
        jobject activity = e->CallStaticObjectMethod(cls, method);
        if (!clearException(e, "GetActivityObj") && activity != nullptr) {
            // The old reference is dropped only once a new activity is in hand, so a failed call
            // leaves the previous one usable.
            releaseActivity();
            // The returned object is a local reference, which ends with the native call; the
            // global one keeps activity_ valid across later calls and threads.
            activity_ = e->NewGlobalRef(activity);
            found = activity_ != nullptr;
        }
        if (activity != nullptr) e->DeleteLocalRef(activity);
    }
    e->DeleteLocalRef(cls);
    return found;
}

bool JniHostLink::sendMessageToJava(int id, const std::string& text) {
    JNIEnv* e = activity_ ? env() : nullptr;
    if (e == nullptr) return false;
    // The class is taken from the object itself, so this needs no lookup by name and also finds
    // methods of a subclass.
    jclass cls = e->GetObjectClass(activity_);
    bool sent = false;
    if (jmethodID method = findMethod(e, cls, "SendMessageToJava", "(ILjava/lang/String;)V")) {
        jstring jtext = JniNewString(e, text);
        if (jtext != nullptr) {
            e->CallVoidMethod(activity_, method, static_cast<jint>(id), jtext);
            // True means that the Java method returned without throwing; it says nothing about
            // what the host did with the message.
            sent = !clearException(e, "SendMessageToJava");
            e->DeleteLocalRef(jtext);
        } else {
            // A null string means the JVM ran out of memory and left an error pending, which is
            // cleared here.
            clearException(e, "SendMessageToJava");
        }
    }
    e->DeleteLocalRef(cls);
    return sent;
}

// Shared by the events that take a text and a number. The Java method must take the string first
// and the int second, the reverse of SendMessageToJava; name serves both for the lookup and in the
// log line.
bool JniHostLink::callActivityStringInt(const char* name, const std::string& text, int value) {
    JNIEnv* e = activity_ ? env() : nullptr;
    if (e == nullptr) return false;
    jclass cls = e->GetObjectClass(activity_);
    bool called = false;
    if (jmethodID method = findMethod(e, cls, name, "(Ljava/lang/String;I)V")) {
        jstring jtext = JniNewString(e, text);
        if (jtext != nullptr) {
            e->CallVoidMethod(activity_, method, jtext, static_cast<jint>(value));
            called = !clearException(e, name);
            e->DeleteLocalRef(jtext);
        } else {
            clearException(e, name);
        }
    }
    e->DeleteLocalRef(cls);
    return called;
}

bool JniHostLink::onEvent(const std::string& eventId, int value) {
    return callActivityStringInt("OnEvent", eventId, value);
}

bool JniHostLink::onRecordEvent(const std::string& eventId, int value) {
    return callActivityStringInt("OnRecordEvent", eventId, value);
}

bool JniHostLink::onGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause) {
    JNIEnv* e = activity_ ? env() : nullptr;
    if (e == nullptr) return false;
    jclass cls = e->GetObjectClass(activity_);
    bool called = false;
    if (jmethodID method =
            findMethod(e, cls, "OnGuanKaEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")) {
        jstring a = JniNewString(e, event);
        // Each string is made only if the one before succeeded, because no new string may be
        // requested with an error pending. A non-null c thus proves that all three exist.
        jstring b = a ? JniNewString(e, missionId) : nullptr;
        jstring c = b ? JniNewString(e, cause) : nullptr;
        if (c != nullptr) {
            e->CallVoidMethod(activity_, method, a, b, c);
            called = !clearException(e, "OnGuanKaEvent");
        } else {
            clearException(e, "OnGuanKaEvent");
        }
        // Frees whatever was made: if b failed, only a is deleted, since b and c are null.
        for (jstring s : {a, b, c})
            if (s != nullptr) e->DeleteLocalRef(s);
    }
    e->DeleteLocalRef(cls);
    return called;
}

std::optional<std::string> JniHostLink::getMetaData(const std::string& key) {
    JNIEnv* e = env();
    if (e == nullptr) return std::nullopt;
    jclass cls = findClass(e, kPlugInClass);
    if (cls == nullptr) return std::nullopt;
    std::optional<std::string> answer;
    if (jmethodID method =
            findStaticMethod(e, cls, "GetMetaData", "(Landroid/app/Activity;Ljava/lang/String;)Ljava/lang/String;")) {
        jstring jkey = JniNewString(e, key);
        if (jkey != nullptr) {
            auto value = static_cast<jstring>(e->CallStaticObjectMethod(cls, method, activity_, jkey));
            // A null Java string becomes "", so an empty optional means only that the call could
            // not be made or threw, not that the key has no value.
            if (!clearException(e, "GetMetaData")) answer = JniStringToUtf8(e, value);
            if (value != nullptr) e->DeleteLocalRef(value);
            e->DeleteLocalRef(jkey);
        } else {
            clearException(e, "GetMetaData");
        }
    }
    e->DeleteLocalRef(cls);
    return answer;
}

std::optional<int> JniHostLink::getCNSimServiceType() {
    JNIEnv* e = env();
    if (e == nullptr) return std::nullopt;
    jclass cls = findClass(e, kPlugInClass);
    if (cls == nullptr) return std::nullopt;
    std::optional<int> answer;
    if (jmethodID method = findStaticMethod(e, cls, "GetCN_SimServiceType", "(Landroid/app/Activity;)I")) {
        jint type = e->CallStaticIntMethod(cls, method, activity_);
        // The number is passed on unchanged; the optional stays empty when the method is missing
        // or throws.
        if (!clearException(e, "GetCN_SimServiceType")) answer = type;
    }
    e->DeleteLocalRef(cls);
    return answer;
}
