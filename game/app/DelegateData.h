// DelegateData: one registration in a NotifierDelegate: who registered (used only to unregister)
// and the callback run with a fresh copy of the text on each notification of the event id.
#pragma once

#include <functional>
#include <string>

class ObserverDelegate;

struct DelegateData {
    ObserverDelegate* observer = nullptr;
    std::function<void(std::string)> callback;
};
