// JniHostLink: the host link to a Java host through JNI. It calls the activity class
// "org/appshell/cpp/AppActivity" and the plug-in class "com/tovra/normalplugin/NormalPlugIn" by
// their exact method names and signatures, keeps one global reference to the activity object,
// and deletes every local reference it makes before returning. A class or method the host lacks
// is logged and reported as missing; a Java exception thrown by the host is logged and cleared,
// so it never stays pending in the caller's thread.
#pragma once

#include <jni.h>

#include "engine/platform/HostLink.h"

class JniHostLink final : public engine::HostLink {
public:
    explicit JniHostLink(JavaVM* vm) : vm_(vm) {}
    ~JniHostLink() override;
    JniHostLink(const JniHostLink&) = delete;
    JniHostLink& operator=(const JniHostLink&) = delete;

    bool getActivityObj() override;
    bool sendMessageToJava(int id, const std::string& text) override;
    bool onEvent(const std::string& eventId, int value) override;
    bool onRecordEvent(const std::string& eventId, int value) override;
    bool onGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause) override;
    std::optional<std::string> getMetaData(const std::string& key) override;
    std::optional<int> getCNSimServiceType() override;

    // Drops the activity reference (when the library is unloaded).
    void releaseActivity();

private:
    JNIEnv* env() const;
    bool callActivityStringInt(const char* method, const std::string& text, int value);

    JavaVM* vm_;
    jobject activity_ = nullptr;  // global reference
};
