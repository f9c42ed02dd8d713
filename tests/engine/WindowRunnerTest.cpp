/*
 * Runs the window runner on a real SDL window and checks how it turns SDL events into engine
 * touches, keys, tilt readings and application hooks. The fixture opens the window, and the tests
 * then queue made-up events carrying that window's id. Nothing happens until the runner takes them
 * from the queue, so each test pushes first, runs a frame or polls, and looks at the results last.
 * The director and its dispatcher are shared by the process and are reset after each test.
 */
#include "engine/runner/WindowRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/events/Acceleration.h"
#include "engine/events/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/runner/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using engine::Director;
using engine::EventKeyboard;
using engine::Vec2;
using engine::WindowRunner;

namespace {

// Counts the hooks the runner drives.
class CountingApplication : public engine::Application {
public:
    // The comma counts the launch first and then returns the result chosen by the test.
    bool onLaunch() override { return ++launches, launchResult; }
    void onEnterBackground() override { ++backgrounds; }
    void onEnterForeground() override { ++foregrounds; }
    void initContextAttributes() override {
        ++contextRequests;
        setContextAttributes({8, 8, 8, 8, 24, 8});
    }
    int launches = 0, backgrounds = 0, foregrounds = 0, contextRequests = 0;
    bool launchResult = true;
};

class WindowRunnerTest : public ::testing::Test {
protected:
    // A scene is running before the window opens, and opening launches the application, which as
    // an earlier member already exists. EXPECT is used because the ASSERT macros cannot stand in a
    // constructor. The window id can be read only once the window is open.
    WindowRunnerTest() {
        Director::getInstance()->runWithScene(engine::Scene::create());
        EXPECT_TRUE(runner_.open(90, 160));
        windowId_ = SDL_GetWindowID(runner_.getWindow());
    }
    ~WindowRunnerTest() override { Director::getInstance()->reset(); }

    // SDL copies the event into its queue, so the address of this local copy is enough.
    void push(SDL_Event event) { SDL_PushEvent(&event); }
    // Motion and button events use different members of the SDL_Event union, so the id and
    // position must go into the one that fits the type.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId_, e.motion.x = x, e.motion.y = y;
        } else {
            e.button.windowID = windowId_, e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        }
        push(e);
    }
    // The scancode is the one key field filled in, so a runner that read the key symbol would see
    // nothing here.
    void key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId_;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        push(e);
    }
    void window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId_;
        e.window.event = id;
        push(e);
    }
    void frame() { runner_.runFrame(1.0f / 30.0f); }

    // Declared before the runner, so the application is built first and destroyed last.
    CountingApplication application_;
    WindowRunner runner_{"test window"};
    Uint32 windowId_ = 0;
};

TEST_F(WindowRunnerTest, OpensAViewOfTheWindowAndLaunchesTheApplication) {
    Director* director = Director::getInstance();
    ASSERT_NE(director->getView(), nullptr);
    EXPECT_EQ(director->getView()->getName(), "test window");
    EXPECT_EQ(director->getFrameSize(), engine::Size(90, 160));
    EXPECT_EQ(application_.contextRequests, 1);
    EXPECT_EQ(application_.launches, 1);
    EXPECT_NE(engine::Renderer::getActive(), nullptr);
}

// The fixture has already launched this application with success. The changed result therefore
// affects just the second runner, whose open must pass the failure on.
TEST_F(WindowRunnerTest, AFailedLaunchFailsTheOpening) {
    CountingApplication* app = &application_;
    app->launchResult = false;
    WindowRunner second("second");
    EXPECT_FALSE(second.open(90, 160));
}

TEST_F(WindowRunnerTest, TheMouseIsOneTouchInDesignPoints) {
    std::vector<std::pair<char, Vec2>> seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch; without that the listener would get no move, end or cancel
    // for it.
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        return seen.push_back({'b', t->getLocation()}), true;
    };
    listener->onTouchMoved = [&](engine::Touch* t, engine::Event*) { seen.push_back({'m', t->getLocation()}); };
    listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) { seen.push_back({'e', t->getLocation()}); };
    listener->onTouchCancelled = [&](engine::Touch*, engine::Event*) { seen.push_back({'c', {}}); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    mouse(SDL_MOUSEMOTION, 10, 10);  // hovering is no touch
    mouse(SDL_MOUSEBUTTONDOWN, 45, 80);
    mouse(SDL_MOUSEMOTION, 9, 16);
    mouse(SDL_MOUSEBUTTONUP, 0, 160);
    frame();
    // 90 x 160 pixels show 720 x 1280 points: 8 points per pixel, y flipped.
    ASSERT_EQ(seen.size(), 3u);
    // Traced: (45, 80) gives x 45 * 8 = 360 and y 1280 - 80 * 8 = 640; (9, 16) gives 72 and 1280 -
    // 128 = 1152; the lower left pixel corner (0, 160) gives (0, 0). All four events are handled
    // in one frame, in the order pushed.
    EXPECT_EQ(seen[0], std::make_pair('b', Vec2(360, 640)));
    EXPECT_EQ(seen[1], std::make_pair('m', Vec2(72, 1152)));
    EXPECT_EQ(seen[2], std::make_pair('e', Vec2(0, 0)));

    seen.clear();
    mouse(SDL_MOUSEBUTTONDOWN, 45, 80);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    mouse(SDL_MOUSEBUTTONUP, 45, 80);
    frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, 'c') << "losing focus cancels the touch; the later release is no touch";
}

TEST_F(WindowRunnerTest, EscapeAndBackspaceAreTheBackKey) {
    std::vector<std::pair<int, bool>> seen;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode code, engine::Event*) {
        seen.push_back({static_cast<int>(code), true});
    };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, engine::Event*) {
        seen.push_back({static_cast<int>(code), false});
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true);  // auto-repeat is not another press
    key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);
    frame();
    // Three entries for five key events: 6 is the code reported for both back keys, the repeat and
    // Q add nothing, and Backspace is pressed but not released.
    const std::vector<std::pair<int, bool>> expected{{6, true}, {6, false}, {6, true}};
    EXPECT_EQ(seen, expected);
}

TEST_F(WindowRunnerTest, HeldArrowsAndWasdTiltPastNineTenthsOfG) {
    engine::Device::setAccelerometerEnabled(true);
    std::vector<engine::Acceleration> readings;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        engine::EventListenerAcceleration::create(
            [&](engine::Acceleration* a, engine::Event*) { readings.push_back(*a); }),
        1);
    // Each row changes one key and the others stay held, so the rows build on each other. A and
    // DOWN together give (-1, -1); with A released, DOWN alone gives (0, -1); W against DOWN
    // cancels to (0, 0); letting DOWN go leaves W with (0, 1).
    struct Step {
        Uint32 type;
        SDL_Scancode code;
        double x, y;  // the reading after this key event
    };
    const Step steps[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_RIGHT, 1, 0}, {SDL_KEYUP, SDL_SCANCODE_RIGHT, 0, 0},
        {SDL_KEYDOWN, SDL_SCANCODE_A, -1, 0},    {SDL_KEYDOWN, SDL_SCANCODE_DOWN, -1, -1},
        {SDL_KEYUP, SDL_SCANCODE_A, 0, -1},      {SDL_KEYDOWN, SDL_SCANCODE_W, 0, 0},
        {SDL_KEYUP, SDL_SCANCODE_DOWN, 0, 1},    {SDL_KEYUP, SDL_SCANCODE_W, 0, 0},
    };
    for (const Step& s : steps) {
        key(s.type, s.code);
        // Emptied just before the frame, so the count below is that of this one frame.
        readings.clear();
        frame();
        ASSERT_EQ(readings.size(), 1u) << "one reading per frame";
        EXPECT_EQ(readings[0].x, s.x);
        EXPECT_EQ(readings[0].y, s.y);
        EXPECT_LE(readings[0].z, 0.0);
    }
    key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    frame();
    EXPECT_LE(readings.back().x, -0.9);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    EXPECT_EQ(readings.back().x, 0.0) << "keys held while focus went away are let go";
}

TEST_F(WindowRunnerTest, ADeviceReadingIsReportedWhileNoTiltKeyIsHeld) {
    engine::Device::setAccelerometerEnabled(true);
    std::vector<engine::Acceleration> readings;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        engine::EventListenerAcceleration::create(
            [&](engine::Acceleration* a, engine::Event*) { readings.push_back(*a); }),
        1);
    // Set once and kept by the runner: the last check finds it again without a second call. While
    // UP is held, x is 0 and not 0.6, so the key replaces the device's reading and is not added to
    // it.
    runner_.setSensorReading(0.6f, -0.2f, -0.7f);
    frame();
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_FLOAT_EQ(readings.back().x, 0.6f);
    EXPECT_FLOAT_EQ(readings.back().y, -0.2f);
    EXPECT_FLOAT_EQ(readings.back().z, -0.7f);
    key(SDL_KEYDOWN, SDL_SCANCODE_UP);
    frame();
    EXPECT_EQ(readings.back().x, 0.0) << "a held key tilts the way it says";
    EXPECT_EQ(readings.back().y, 1.0);
    key(SDL_KEYUP, SDL_SCANCODE_UP);
    frame();
    EXPECT_FLOAT_EQ(readings.back().x, 0.6f) << "the device's reading is back";
}

// Losing focus and being minimized both mean background, and SDL can send them together, so the
// pair has to count as one change. The same goes for restored and focus gained on the way back.
// Polling alone delivers the reports; no frame needs to run.
TEST_F(WindowRunnerTest, BackgroundAndForegroundAreReportedOncePerChange) {
    int pauses = 0, resumes = 0;
    runner_.setPauseCallback([&] { ++pauses; });
    runner_.setResumeCallback([&] { ++resumes; });
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    runner_.pollEvents();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(application_.backgrounds, 1);
    EXPECT_EQ(resumes, 0);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    runner_.pollEvents();
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(application_.foregrounds, 1);
    EXPECT_EQ(pauses, 1);
    // A host's own report (a browser page hidden) counts as the same change.
    runner_.setBackground(true);
    // The runner is already in the background, so this event must not raise the count to 3.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    runner_.pollEvents();
    EXPECT_EQ(pauses, 2);
    EXPECT_TRUE(runner_.isInBackground());
}

// With a callback set, the quit request goes to it and the director keeps running. The second
// frame shows that one request is not reported twice.
TEST_F(WindowRunnerTest, ClosingTheWindowGoesToTheCloseCallbackOrEndsTheDirector) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    int closes = 0;
    runner_.setCloseCallback([&] { ++closes; });
    push(quit);
    frame();
    frame();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Director::getInstance()->isEnded());

    // Without a callback the same event ends the director, which is checked after two frames.
    runner_.setCloseCallback(nullptr);
    push(quit);
    frame();
    frame();
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

// The new size reaches the director during the next frame, not at the SDL call.
TEST_F(WindowRunnerTest, AResizedWindowKeepsTheViewInStep) {
    SDL_SetWindowSize(runner_.getWindow(), 180, 200);
    frame();
    // The scale is the smaller of 180 / 720 = 0.25 and 200 / 1280 = 0.15625, so the height fits
    // exactly and the spare width is shared: (180 - 112.5) / 2 = 33.75 on the left.
    EXPECT_EQ(Director::getInstance()->getFrameSize(), engine::Size(180, 200));
    // 180 x 200 shows 720 x 1280 at 0.15625: 112.5 pixels wide, centred.
    EXPECT_FLOAT_EQ(Director::getInstance()->getViewport().origin.x, 33.75f);
}

}  // namespace
