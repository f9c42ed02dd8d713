// Game controllers, through SDL's virtual joystick: one plugged in while the game runs is
// opened, its sticks tilt and move the pointer, A touches at the pointer, B is the back key, and
// pulling it out ends a press and hides the pointer.
#include "engine/runner/GamepadInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GamepadInput;

// The listeners set up here turn what the input dispatches into strings in log_, such as "began
// 450,640", so one comparison of the vector checks kinds, places and order across touches and
// keys. Values set on the virtual joystick reach the input through SDL's event queue, so a test
// changes the device and then pumps.
class GamepadInputTest : public testing_support::EngineFixture {
protected:
    // A failed assertion in here keeps the test body from running, so no test goes on without
    // SDL's controller subsystem.
    void SetUp() override {
        EngineFixture::SetUp();
        runScene();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // record() returns nothing, so the comma operator is what makes true the listener's answer
        // to the new touch.
        touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return record("began", touch), true; };
        touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { record("moved", touch); };
        touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { record("ended", touch); };
        touches->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) { record("cancelled", touch); };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
            if (code == engine::EventKeyboard::KeyCode::KEY_BACK) log_.push_back("back");
        };
        keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
            if (code == engine::EventKeyboard::KeyCode::KEY_BACK) log_.push_back("back up");
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    }
    // The order matters: the test's joystick handle and the virtual device go first, then the
    // input, while the subsystem it uses still runs. After pullOut() the first two steps do
    // nothing, so nothing is closed twice.
    void TearDown() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        // Device index 0 is a valid one, so -1 marks "nothing attached".
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        input_.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        EngineFixture::TearDown();
    }

    void record(const char* phase, engine::Touch* touch) {
        log_.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
                       std::to_string(static_cast<int>(touch->getLocation().y)));
    }
    // Plugs in a virtual controller with the usual sticks and buttons.
    void plugIn() {
        // The axis and button counts are those of SDL's controller enums, so an SDL_CONTROLLER_*
        // value also serves as the joystick's own index. There are no hats; the D-pad is made of
        // buttons.
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        // This handle is the test's own, needed to set axes and buttons; the input opens the
        // controller for itself.
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    // The input learns of the removal at the next pump(), not here.
    void pullOut() {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(device_);
        device_ = -1;
    }
    // Delivers what SDL has queued to the input, as the window runner does each frame.
    void pump(float dt = 0) {
        // Polling also makes SDL read the virtual joystick. The events go in before update(), so
        // the pointer moves by this frame's state, and a dt of 0 delivers them without moving it.
        SDL_Event event;
        while (SDL_PollEvent(&event)) input_->handle(event);
        input_->update(dt);
    }
    // Does not pump, so two axes can change within one frame.
    void axis(SDL_GameControllerAxis which, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, which, value); }
    // Pumps at once: a press and a release set between two polls would leave SDL no change to
    // report.
    void button(SDL_GameControllerButton which, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, which, down ? 1 : 0);
        pump();
    }

    std::unique_ptr<GamepadInput> input_ = std::make_unique<GamepadInput>();
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(GamepadInputTest, APluggedInControllerTiltsPointsTouchesAndGoesBack) {
    // Opened while nothing is attached, so the controller below can come in only through its SDL
    // event.
    input_->open();
    EXPECT_EQ(input_->getControllerCount(), 0);
    plugIn();
    pump();
    ASSERT_EQ(input_->getControllerCount(), 1);
    EXPECT_FALSE(input_->isPointerShown()) << "no pointer before the controller is used";
    EXPECT_EQ(input_->getPointer().x, 360);
    EXPECT_EQ(input_->getPointer().y, 640);

    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's vertical axes grow downwards, so -32767 is stick up, and the tilt has the opposite
    // sign.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    pump();
    EXPECT_FLOAT_EQ(input_->getTiltX(), 1.0f);
    EXPECT_FLOAT_EQ(input_->getTiltY(), 1.0f) << "stick up tilts up";
    // 3000 of 32767 is about 0.09, yet the tilt must read exactly 0.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pump();
    EXPECT_EQ(input_->getTiltX(), 0.0f);

    // button() pumps with dt 0: the pointer appears now but starts moving only with the 0.1 s
    // below.
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_TRUE(input_->isPointerShown());
    pump(0.1f);
    EXPECT_FLOAT_EQ(input_->getPointer().x, 360 + GamepadInput::kPointerSpeed * 0.1f);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    pump(10.0f);
    EXPECT_FLOAT_EQ(input_->getPointer().x, 360 + GamepadInput::kPointerSpeed * 0.1f) << "released: no move";

    // The touch begins at x 360 + 90 = 450. Ten seconds of full stick would carry the pointer far
    // below the area, so y stops at 0, and the single update() gives a single "moved".
    button(SDL_CONTROLLER_BUTTON_A, true);
    axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);  // the right stick drags down, to the area's edge
    pump(10.0f);
    axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(log_, (std::vector<std::string>{"began 450,640", "moved 450,0", "ended 450,0", "back", "back up"}));
}

TEST_F(GamepadInputTest, PullingTheControllerOutEndsItsPressAndHidesThePointer) {
    input_->open();
    plugIn();
    pump();
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_B, true);
    ASSERT_TRUE(input_->isTouching());
    // Drops the "began" and "back" of the two presses, leaving the log to what the removal causes
    // while A and B are still down.
    log_.clear();
    pullOut();
    pump();
    EXPECT_EQ(input_->getControllerCount(), 0);
    EXPECT_FALSE(input_->isTouching());
    EXPECT_FALSE(input_->isPointerShown());
    EXPECT_EQ(log_, (std::vector<std::string>{"cancelled 360,640"})) << "neither a tap nor a back key";
}

}  // namespace
