/*
 * Passes every host operation through `record`, which decides whether the call is refused or
 * logged; the public methods then turn a refusal into false or an empty optional. A refused call
 * leaves no trace in the lists. `getActivityObj` has to succeed before the four activity methods
 * are accepted.
 */
#include "engine/platform/RecordingHostLink.h"

namespace engine {

bool RecordingHostLink::record(Method method, std::vector<std::string> texts, int number) {
    if (missing_.count(method)) return false;
    // Instance methods of the activity cannot be reached before the activity is known.
    bool onActivity = method == Method::SendMessageToJava || method == Method::OnEvent ||
                      method == Method::OnRecordEvent || method == Method::OnGuanKaEvent;
    if (onActivity && !hasActivity_) return false;
    calls_.push_back(Call{method, std::move(texts), number});
    return true;
}

bool RecordingHostLink::getActivityObj() {
    if (!record(Method::GetActivityObj, {}, 0)) return false;
    // Stays set from here on: neither `clear` nor marking GetActivityObj missing later takes the
    // activity away.
    hasActivity_ = true;
    return true;
}

bool RecordingHostLink::sendMessageToJava(int id, const std::string& text) {
    if (!record(Method::SendMessageToJava, {text}, id)) return false;
    messages_.push_back(Message{id, text});
    return true;
}

bool RecordingHostLink::onEvent(const std::string& eventId, int value) {
    return record(Method::OnEvent, {eventId}, value);
}

bool RecordingHostLink::onRecordEvent(const std::string& eventId, int value) {
    return record(Method::OnRecordEvent, {eventId}, value);
}

bool RecordingHostLink::onGuanKaEvent(const std::string& event, const std::string& missionId,
                                      const std::string& cause) {
    return record(Method::OnGuanKaEvent, {event, missionId, cause}, 0);
}

std::optional<std::string> RecordingHostLink::getMetaData(const std::string& key) {
    if (!record(Method::GetMetaData, {key}, 0)) return std::nullopt;
    auto found = metaData_.find(key);
    // An unscripted key still yields an engaged optional holding an empty string, so nullopt is
    // left to mean a missing method.
    return found == metaData_.end() ? std::string() : found->second;
}

std::optional<int> RecordingHostLink::getCNSimServiceType() {
    if (!record(Method::GetCNSimServiceType, {}, 0)) return std::nullopt;
    return simServiceType_;
}

void RecordingHostLink::setMissing(Method method, bool missing) {
    if (missing) {
        missing_.insert(method);
    } else {
        missing_.erase(method);
    }
}

// Forgets the recorded history but keeps the scripted answers and the missing set, so a test can
// go on with the same host.
void RecordingHostLink::clear() {
    calls_.clear();
    messages_.clear();
}

}  // namespace engine
