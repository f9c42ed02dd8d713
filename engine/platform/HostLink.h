// HostLink: the library's one narrow channel to the application that hosts it (the phone's
// activity, the desktop program, or a recording host in tests). There is one operation per method
// of the host's bridge; each reports false (or an empty answer) when the host has no such method,
// in which case nothing was called. The link keeps the host's activity object once
// `getActivityObj` has found it and passes it to every call that needs it.
//
// Exactly one link is current at a time; until one is installed, a silent link stands in that
// answers "method not found" to everything, so headless runs and tests take the same code path.
// Messages from the host to the library do not pass through here: the host calls the game's one
// incoming-message function, on the main thread. All operations run on the main thread.
#pragma once

#include <optional>
#include <string>

namespace engine {

class HostLink {
public:
    virtual ~HostLink() = default;

    // Asks the host for its activity object and keeps it for the calls below.
    virtual bool getActivityObj() = 0;
    // Hands a numbered message with its text to the host.
    virtual bool sendMessageToJava(int id, const std::string& text) = 0;
    // Statistics events of the host's analytics.
    virtual bool onEvent(const std::string& eventId, int value) = 0;
    virtual bool onRecordEvent(const std::string& eventId, int value) = 0;
    virtual bool onGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause) = 0;
    // Reads one entry of the host's package meta-data (a missing entry reads as "").
    virtual std::optional<std::string> getMetaData(const std::string& key) = 0;
    // The kind of mobile-network service the host reports.
    virtual std::optional<int> getCNSimServiceType() = 0;

    // The link in use. `setCurrent(nullptr)` reinstalls the silent link; the caller keeps
    // ownership of the link it installs and must uninstall it before destroying it.
    static HostLink& current();
    static void setCurrent(HostLink* link);
};

}  // namespace engine
