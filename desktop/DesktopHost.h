// DesktopHost: the host application on a PC, the shared HostBridge with the desktop's means: a
// file is shown with xdg-open where there is one (started directly, never through a shell);
// the local player is the login user; the interface language the player chooses (21) is
// remembered for the next start (LanguageMemory).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "hostui/HostBridge.h"

class DesktopHost final : public HostBridge {
public:
    using HostBridge::HostBridge;

    bool canOpenFiles() override;
    void openFile(const std::string& path) override;
    std::string playerName() override;

protected:
    void rememberLanguage(const std::string& text) override;

private:
    std::vector<pid_t> openers_;  // process ids of xdg-open runs not yet reaped
};
