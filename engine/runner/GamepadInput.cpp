/*
 * Turns controller events into touches and back keys for a pointer moved by the right stick or the
 * direction pad. handle tracks controllers and buttons and begins, ends or cancels the touch;
 * update moves the pointer by the elapsed time and sends the moves while the touch is down.
 * touching_ is the guard they share, so a touch is ended or cancelled just once. Button and stick
 * state is merged over the open controllers, which act as one.
 */
#include "engine/runner/GamepadInput.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Director.h"

namespace engine {

GamepadInput::GamepadInput() = default;

GamepadInput::~GamepadInput() {
    // Needs the Director's dispatcher still alive when a touch is down. The controllers are then
    // closed before their subsystem shuts down.
    cancelTouch();
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    // SDL counts subsystem starts, so a quit without a successful start could take away someone
    // else's.
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::open() {
    if (started_) return;
    const Size design = Director::getInstance()->getDesignResolutionSize();
    pointer_ = Vec2(design.width / 2, design.height / 2);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log("GamepadInput: no game controller support: %s", SDL_GetError());
        return;
    }
    started_ = true;
    // Controllers attached now also arrive as "added" events; opening them twice is harmless.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) add(i);
}

void GamepadInput::add(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // An added event carries a device index, while removal and button events carry the instance
    // id, so the map is keyed by the id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (controllers_.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log("GamepadInput: cannot open controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    controllers_[id] = controller;
    logInfo("GamepadInput: controller \"%s\" connected", SDL_GameControllerName(controller));
}

void GamepadInput::remove(SDL_JoystickID id) {
    auto found = controllers_.find(id);
    if (found == controllers_.end()) return;
    logInfo("GamepadInput: controller \"%s\" disconnected", SDL_GameControllerName(found->second));
    SDL_GameControllerClose(found->second);
    controllers_.erase(found);
    // With another controller still connected, the touch and the pad state may be that one's, so
    // they are kept.
    if (controllers_.empty()) {
        cancelTouch();
        dpadX_ = dpadY_ = 0;
        pointerShown_ = false;
    }
}

float GamepadInput::stick(SDL_GameControllerAxis axis) const {
    float strongest = 0;
    for (const auto& [id, controller] : controllers_) {
        // The raw value reaches -32768, which would divide to slightly below -1.
        const float value = std::clamp(SDL_GameControllerGetAxis(controller, axis) / 32767.0f, -1.0f, 1.0f);
        if (std::fabs(value) > std::fabs(strongest)) strongest = value;
    }
    if (std::fabs(strongest) < kDeadZone) return 0;
    // Rescales what lies beyond the dead zone so that speed grows from 0 at its edge instead of
    // jumping. With a dead zone of 0.2, a reading of 0.6 would give 0.5.
    return std::copysign((std::fabs(strongest) - kDeadZone) / (1 - kDeadZone), strongest);
}

void GamepadInput::press(bool pressed) {
    // Pressing A on a second controller while the touch is down starts nothing new; the first
    // release from either ends it.
    if (pressed == touching_) return;
    // Set before dispatching, so a listener that leads back here finds the new state.
    touching_ = pressed;
    pointerShown_ = true;
    Director::getInstance()->getEventDispatcher()->dispatchTouch(
        pressed ? EventTouch::EventCode::BEGAN : EventTouch::EventCode::ENDED, kTouchId, pointer_);
}

void GamepadInput::cancelTouch() {
    if (!touching_) return;
    touching_ = false;
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::CANCELLED, kTouchId, pointer_);
}

bool GamepadInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: add(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: remove(event.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
            // SDL lets go of a pulled-out controller's buttons before it reports the removal:
            // a press that ends that way is cancelled, never a tap or a back key.
            auto found = controllers_.find(event.cbutton.which);
            const bool attached = found != controllers_.end() && SDL_GameControllerGetAttached(found->second);
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    // Pulling out a controller with A held sends a release while it is no longer
                    // attached, so the touch ends as CANCELLED.
                    if (pressed || attached) press(pressed);
                    else cancelTouch();
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    if (pressed || attached)
                        Director::getInstance()->getEventDispatcher()->dispatchKeyEvent(
                            EventKeyboard::KeyCode::KEY_BACK, pressed);
                    break;
                // A release clears its own direction and no other. With left held and then right
                // pressed, dpadX_ is 1; letting go of left keeps max(1, 0) = 1, and letting go of
                // right gives 0.
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: dpadX_ = pressed ? -1 : std::max(dpadX_, 0); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: dpadX_ = pressed ? 1 : std::min(dpadX_, 0); break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: dpadY_ = pressed ? 1 : std::min(dpadY_, 0); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: dpadY_ = pressed ? -1 : std::max(dpadY_, 0); break;
                default: break;
            }
            // B is the back key and does not use the pointer, so it does not bring it up.
            if (pressed && event.cbutton.button != SDL_CONTROLLER_BUTTON_B) pointerShown_ = true;
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Motion events just reveal the pointer, and drift inside the dead zone does not;
            // update reads the axes itself.
            if ((event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX || event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) &&
                std::abs(event.caxis.value) > kDeadZone * 32767)
                pointerShown_ = true;
            return true;
        default: return false;
    }
}

void GamepadInput::update(float dt) {
    if (controllers_.empty()) return;
    // SDL's vertical axis grows downwards while the pointer's y grows upwards, hence the minus.
    float dx = stick(SDL_CONTROLLER_AXIS_RIGHTX), dy = -stick(SDL_CONTROLLER_AXIS_RIGHTY);
    // The pad overrides the stick on its own axis and moves at full speed; the other axis still
    // follows the stick.
    if (dpadX_ != 0) dx = static_cast<float>(dpadX_);
    if (dpadY_ != 0) dy = static_cast<float>(dpadY_);
    if (dx == 0 && dy == 0) return;
    const Size design = Director::getInstance()->getDesignResolutionSize();
    // Stops at the design area's edges: at x 5, a step of 8 to the left ends at 0.
    const Vec2 moved(std::clamp(pointer_.x + dx * kPointerSpeed * dt, 0.0f, design.width),
                     std::clamp(pointer_.y + dy * kPointerSpeed * dt, 0.0f, design.height));
    // Pushing against an edge changes nothing, so no MOVED is sent for it.
    if (moved.x == pointer_.x && moved.y == pointer_.y) return;
    pointer_ = moved;
    if (touching_)
        Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::MOVED, kTouchId, pointer_);
}

}  // namespace engine
