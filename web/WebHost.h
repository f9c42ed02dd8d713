// WebHost: the host application in a browser, the shared HostBridge with the browser's means:
// a file the game shares (its screenshot) goes to the Web Share API where the browser can share
// files (phones), else it downloads; the local player is "Player"; the interface language the
// player chooses (21) is remembered for the next start (LanguageMemory, whose configuration
// directory the page keeps in the browser's storage with the save).
#pragma once

#include <string>

#include "hostui/HostBridge.h"

class WebHost final : public HostBridge {
public:
    using HostBridge::HostBridge;

    bool canOpenFiles() override { return true; }
    void openFile(const std::string& path) override;
    std::string playerName() override { return "Player"; }

protected:
    void rememberLanguage(const std::string& text) override;
};
