/*
 * Decides for each event SDL is about to queue whether the window runner gets it, and turns those
 * meant for a dialog into HostBridge requests, which run in the bridge's next update. A taken
 * press is remembered in taken_ or takenButtons_ until its release arrives, so both halves go the
 * same way even when the dialog opens or closes in between.
 */
#include "hostui/DialogKeys.h"

#include "hostui/HostBridge.h"

using Key = HostBridge::Key;

DialogKeys::DialogKeys(HostBridge& host) : host_(host) { SDL_SetEventFilter(&DialogKeys::filter, this); }

DialogKeys::~DialogKeys() { SDL_SetEventFilter(nullptr, nullptr); }

int DialogKeys::filter(void* self, SDL_Event* event) { return static_cast<DialogKeys*>(self)->route(*event) ? 1 : 0; }

bool DialogKeys::route(const SDL_Event& event) {
    switch (event.type) {
        // erase returns 1 when the press was taken, which drops the release; with 0 the press was
        // left to the runner, and so is the release.
        case SDL_KEYUP: return taken_.erase(event.key.keysym.scancode) == 0;
        case SDL_CONTROLLERBUTTONUP: return takenButtons_.erase(event.cbutton.button) == 0;
        case SDL_TEXTINPUT:
            if (!host_.isModal() || !host_.wantsText()) return true;
            host_.requestText(event.text.text);
            return false;
        case SDL_CONTROLLERBUTTONDOWN: return routeButton(event);
        case SDL_KEYDOWN: return routeKey(event);
        default: return true;
    }
}

bool DialogKeys::routeButton(const SDL_Event& event) {
    if (!host_.isModal()) return true;
    // Done before the switch, so a button with no meaning here is withheld from the runner too,
    // press and release.
    takenButtons_.insert(event.cbutton.button);
    switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: host_.requestKey(Key::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: host_.requestKey(Key::Down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: host_.requestKey(Key::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: host_.requestKey(Key::Right); break;
        case SDL_CONTROLLER_BUTTON_A: host_.requestKey(Key::Press); break;
        case SDL_CONTROLLER_BUTTON_B: host_.requestKey(Key::Cancel); break;
        default: break;
    }
    return false;
}

bool DialogKeys::routeKey(const SDL_Event& event) {
    if (!host_.isModal()) return true;
    const SDL_Keycode sym = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    // Returns before taken_ is touched, so the release of these keys is left to the runner as
    // well.
    if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) return true;
    taken_.insert(event.key.keysym.scancode);
    const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0, ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
    if (ctrl && sym == SDLK_v) {
        if (char* clipboard = SDL_GetClipboardText()) {
            // requestText takes its own copy, so the clipboard buffer can be freed right after.
            host_.requestText(clipboard);
            SDL_free(clipboard);
        }
        return false;
    }
    switch (sym) {
        case SDLK_TAB: host_.requestKey(shift ? Key::Previous : Key::Next); break;
        case SDLK_UP: host_.requestKey(Key::Up); break;
        case SDLK_DOWN: host_.requestKey(Key::Down); break;
        case SDLK_LEFT: host_.requestKey(Key::Left); break;
        case SDLK_RIGHT: host_.requestKey(Key::Right); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Auto-repeat is ignored, so a held Enter presses one button and not also one in a
            // dialog that follows.
            if (!event.key.repeat) host_.requestKey(Key::Press);
            break;
        case SDLK_SPACE:
            // In a text field Space is typed (it arrives as text), elsewhere it presses.
            if (!event.key.repeat && !host_.wantsText()) host_.requestKey(Key::Press);
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            if (!event.key.repeat) host_.requestKey(Key::Cancel);
            break;
        case SDLK_BACKSPACE: host_.requestKey(Key::Erase); break;
        default: break;
    }
    return false;
}
