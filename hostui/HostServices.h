// HostServices: what the host's dialogs need from the platform they run on. HostBridge serves
// the records, the screenshot's place and the deliveries for every host; the desktop host adds
// xdg-open and the login name, the browser host the browser's sharing. Every operation is called
// on the main thread.
#pragma once

#include <optional>
#include <string>

class HostServices {
public:
    virtual ~HostServices() = default;

    // Hands a message to the library (the platform decides when: the desktop queues it for the
    // next update).
    virtual void deliver(int type, const std::string& text) = 0;
    // The host's own records (purchase ledger, achievements): the whole content of the record
    // `name`, or nothing when there is none yet. `readable` is false when a record exists but
    // cannot be read.
    virtual std::optional<std::string> readRecord(const std::string& name, bool& readable) = 0;
    // Replaces the record as a whole; never leaves half a record. False when it could not.
    virtual bool writeRecord(const std::string& name, const std::string& content) = 0;
    // Where the game writes the screenshot it shares.
    virtual std::string screenshotPath() = 0;
    virtual bool fileExists(const std::string& path) = 0;
    // Whether openFile can show a file to the player, and showing it.
    virtual bool canOpenFiles() = 0;
    virtual void openFile(const std::string& path) = 0;
    // The local player's name for the sign-in profile.
    virtual std::string playerName() = 0;
};
