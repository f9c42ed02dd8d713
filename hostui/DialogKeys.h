// DialogKeys: while a host dialog is open its keys are the host's. Installed as SDL's event
// filter, it takes them out of SDL's queue before the window runner sees them (so Esc,
// Backspace and the arrows do not also reach the game as the back key or tilt) and hands them to
// the host (HostBridge::requestKey / requestText); the release of a key or button whose press
// was taken is taken too. Tab and Shift+Tab, the arrows, Enter, Space (outside a text field), Esc
// and the platform's back key, Backspace, Ctrl+V (the clipboard's text) and typed text are the
// host's; F11 and Alt+Enter stay the runner's (full screen). A game controller's D-pad moves the
// dialog's focus, A presses and B cancels. One at a time; destroying it removes the filter.
#pragma once

#include <SDL.h>

#include <set>

class HostBridge;

class DialogKeys {
public:
    explicit DialogKeys(HostBridge& host);
    ~DialogKeys();
    DialogKeys(const DialogKeys&) = delete;
    DialogKeys& operator=(const DialogKeys&) = delete;

private:
    static int filter(void* self, SDL_Event* event);
    // False when the event is the host's.
    bool route(const SDL_Event& event);
    bool routeButton(const SDL_Event& event);
    bool routeKey(const SDL_Event& event);

    HostBridge& host_;
    std::set<SDL_Scancode> taken_;
    std::set<Uint8> takenButtons_;
};
