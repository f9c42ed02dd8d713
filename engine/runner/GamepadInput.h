// GamepadInput: game controllers as a second way to play in the window. It opens every
// controller SDL knows (those attached at start and each one plugged in later) and closes one
// when it is pulled out; all open controllers act as one.
// - the left stick tilts: a reading in g on x and y (right and up positive), as the arrow keys;
// - the right stick or the D-pad moves a pointer over the design area, at most kPointerSpeed
//   design units a second, kept inside the area; the pointer shows from the first use of the
//   right stick, the D-pad or A until the last controller goes;
// - A presses at the pointer (touch id kTouchId: began, moved while held and the pointer
//   moves, ended on release); B is the back key (code 6).
// The owner calls handle() with each SDL event and update() once a frame, and draws the pointer
// where getPointer() says while isPointerShown(). cancelTouch() ends a press as cancelled (the
// window lost focus).
#pragma once

#include <SDL.h>

#include <map>

#include "engine/base/Vec2.h"

namespace engine {

class GamepadInput {
public:
    static constexpr int kTouchId = 1;
    static constexpr float kPointerSpeed = 900.0f;
    // Stick deflections below this share of the full range count as none.
    static constexpr float kDeadZone = 0.25f;

    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // Starts SDL's controller support, opens the controllers attached now and puts the pointer
    // in the middle of the design area.
    void open();
    // Takes the controller events (true) and leaves the others (false).
    bool handle(const SDL_Event& event);
    // Moves the pointer by the held right stick and D-pad over `dt` seconds.
    void update(float dt);
    void cancelTouch();

    float getTiltX() const { return stick(SDL_CONTROLLER_AXIS_LEFTX); }
    float getTiltY() const { return -stick(SDL_CONTROLLER_AXIS_LEFTY); }
    const Vec2& getPointer() const { return pointer_; }
    bool isPointerShown() const { return pointerShown_ && !controllers_.empty(); }
    bool isTouching() const { return touching_; }
    int getControllerCount() const { return static_cast<int>(controllers_.size()); }

private:
    void add(int deviceIndex);
    void remove(SDL_JoystickID id);
    // The deflection of `axis` in -1 ... 1 with the dead zone taken out; the largest among
    // the open controllers.
    float stick(SDL_GameControllerAxis axis) const;
    void press(bool pressed);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    int dpadX_ = 0, dpadY_ = 0;  // held D-pad directions: -1, 0 or 1 (y up)
    Vec2 pointer_;
    bool pointerShown_ = false;
    bool touching_ = false;
};

}  // namespace engine
