// DesktopNotifier: desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). Without a session bus or without the
// service, notify does nothing but write one log line per failure kind; nothing else breaks.
#pragma once

#include <string>

class DesktopNotifier {
public:
    // True when the service took the notification.
    bool notify(const std::string& summary, const std::string& body);
};
