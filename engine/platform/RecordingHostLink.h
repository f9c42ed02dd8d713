// RecordingHostLink: a host for tests and fuzzing. It records every call the library makes, in
// order, answers meta-data and the service type from a script, and can pretend that any of its
// methods is missing (the call is then refused and not recorded). Like a real host, it refuses
// the activity's own methods until `getActivityObj` has succeeded. `Install` makes it the current
// link for its lifetime.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/HostLink.h"

namespace engine {

class RecordingHostLink final : public HostLink {
public:
    enum class Method {
        GetActivityObj,
        SendMessageToJava,
        OnEvent,
        OnRecordEvent,
        OnGuanKaEvent,
        GetMetaData,
        GetCNSimServiceType
    };

    // One call as the host received it: the strings in argument order and the int argument (0
    // for methods without one).
    struct Call {
        Method method;
        std::vector<std::string> texts;
        int number = 0;
        bool operator==(const Call&) const = default;
    };
    struct Message {
        int id;
        std::string text;
        bool operator==(const Message&) const = default;
    };

    // Installs this link as the current one until it is destroyed.
    class Install {
    public:
        explicit Install(RecordingHostLink& link) : previous_(&HostLink::current()) { HostLink::setCurrent(&link); }
        ~Install() { HostLink::setCurrent(previous_); }
        Install(const Install&) = delete;
        Install& operator=(const Install&) = delete;

    private:
        HostLink* previous_;
    };

    bool getActivityObj() override;
    bool sendMessageToJava(int id, const std::string& text) override;
    bool onEvent(const std::string& eventId, int value) override;
    bool onRecordEvent(const std::string& eventId, int value) override;
    bool onGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause) override;
    std::optional<std::string> getMetaData(const std::string& key) override;
    std::optional<int> getCNSimServiceType() override;

    void setMissing(Method method, bool missing = true);
    // Answers for getMetaData by key; an unscripted key reads as "".
    void setMetaData(const std::string& key, const std::string& value) { metaData_[key] = value; }
    void setSimServiceType(int type) { simServiceType_ = type; }

    const std::vector<Call>& calls() const { return calls_; }
    // Only the sendMessageToJava calls, in order.
    const std::vector<Message>& messages() const { return messages_; }
    bool hasActivity() const { return hasActivity_; }
    void clear();

private:
    bool record(Method method, std::vector<std::string> texts, int number);

    std::set<Method> missing_;
    std::map<std::string, std::string> metaData_;
    int simServiceType_ = 0;
    bool hasActivity_ = false;
    std::vector<Call> calls_;
    std::vector<Message> messages_;
};

}  // namespace engine
