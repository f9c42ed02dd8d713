/*
 * Drives the director frame by frame and checks what a frame does: queued functions first, then
 * actions, timers and drawing. The fixture's frames(count, step) advances time by hand, so results
 * do not depend on a real clock. Requests such as replaceScene and end take effect in the next
 * frame, so the tests make the request, check that the old state still holds, and then step. Two
 * further tests check how window pixels map to a 720 by 1280 design area.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Rect;
using engine::Scene;
using engine::Size;
using engine::Vec2;

class DirectorTest : public testing_support::EngineFixture {};

// Writes its entering, leaving and destruction to a log owned by the test. The destructor writes
// too, so the log must outlive the scene.
struct NamedScene : Scene {
    static NamedScene* make(const std::string& name, std::vector<std::string>* log) {
        auto* scene = new NamedScene();
        scene->init();
        scene->setName(name);
        scene->log_ = log;
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back("enter " + getName());
    }
    void onExit() override {
        // The line is written before the base class leaves, the mirror of onEnter, where the base
        // class goes first.
        log_->push_back("exit " + getName());
        Scene::onExit();
    }
    // getName still works here because the base class part is destroyed after this body.
    ~NamedScene() override { log_->push_back("gone " + getName()); }
    std::vector<std::string>* log_ = nullptr;
};

TEST_F(DirectorTest, ReplaceSceneSwapsAtTheStartOfTheNextFrame) {
    std::vector<std::string> log;
    director()->runWithScene(NamedScene::make("first", &log));
    EXPECT_EQ(director()->getRunningScene()->getName(), "first");
    director()->replaceScene(NamedScene::make("second", &log));
    // Draining the pool drops the reference that autorelease left behind, so "second" survives to
    // the next frame just because the director holds it.
    engine::AutoreleasePool::getInstance().clear();  // the pending scene is retained meanwhile
    EXPECT_EQ(director()->getRunningScene()->getName(), "first");
    frames(1, 0.1f);
    EXPECT_EQ(director()->getRunningScene()->getName(), "second");
    // The old scene has left and been destroyed before the new one enters, so the two are not
    // active together.
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "exit first", "gone first", "enter second"}));
    // The reset has to happen inside the test: log is a local, and a scene destroyed later by the
    // fixture would write to a dead vector.
    director()->reset();
    EXPECT_EQ(log.back(), "gone second");
}

TEST_F(DirectorTest, PauseStopsActionsAndTimersButNotInputOrDrawing) {
    Scene* scene = runScene();
    int ticks = 0, draws = 0, keys = 0;
    // An interval of 0 makes the timer fire once in each frame that updates timers.
    scene->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    scene->runAction(engine::MoveBy::create(1.0f, Vec2(10, 0)));
    director()->setDrawHook([&](Scene*) { ++draws; });
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](engine::EventKeyboard::KeyCode, engine::Event*) { ++keys; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, scene);

    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    frames(3, 0.25f);
    // The key goes straight to the dispatcher, which does not ask whether the director is paused.
    director()->getEventDispatcher()->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(scene->getPositionX(), 0.0f);
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(keys, 1);

    director()->resume();
    frames(1, 0.25f);
    EXPECT_EQ(ticks, 1);
    // The paused 0.75 is not caught up: one step of 0.25 in a move of 10 over 1.0 gives 2.5.
    EXPECT_FLOAT_EQ(scene->getPositionX(), 2.5f);
}

TEST_F(DirectorTest, StoppedAnimationSkipsWholeFrames) {
    Scene* scene = runScene();
    int ticks = 0, draws = 0, queued = 0;
    scene->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    director()->setDrawHook([&](Scene*) { ++draws; });
    director()->stopAnimation();
    // A function queued while animation is stopped is kept, not dropped: it runs in the first
    // frame after startAnimation.
    director()->getScheduler()->performFunctionInMainThread([&] { ++queued; });
    frames(2, 0.5f);
    // The counters cannot go below zero, so a sum of 0 proves each of them is 0.
    EXPECT_EQ(ticks + draws + queued, 0);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->startAnimation();
    frames(1, 0.5f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(queued, 1);
}

TEST_F(DirectorTest, EndTearsDownOnTheNextFrame) {
    std::vector<std::string> log;
    director()->runWithScene(NamedScene::make("only", &log));
    int ticks = 0;
    director()->getRunningScene()->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    director()->end();
    EXPECT_FALSE(director()->isEnded());
    frames(2, 0.1f);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    // The frame that carries out the end runs no timers, and the second frame finds nothing left
    // to run.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"enter only", "exit only", "gone only"}));
}

TEST_F(DirectorTest, ShowAllLetterboxesTheDesignAreaAndMapsWindowPixels) {
    struct Case {
        const char* what;
        Size frame;
        float scale;
        Rect viewport;
        // Window points count y downwards from the top edge, design points upwards from the bottom
        // edge, so each conversion flips y.
        Vec2 window, design;
    };
    // The scale is the smaller of the two ratios. For 576 by 768 these are 576/720 = 0.8 and
    // 768/1280 = 0.6, so 0.6 wins, the width becomes 720 * 0.6 = 432 and each side band is (576 -
    // 432) / 2 = 72. In the last case the viewport ends at 240 + 1920 = 2160, so y 2400 lies 240
    // pixels below it, which is 240 / 1.5 = 160 design units under zero.
    const Case cases[] = {
        {"default desktop window: bands left and right", {576, 768}, 0.6f, {72, 0, 432, 768}, {72, 768}, {0, 0}},
        {"exact fit", {720, 1280}, 1.0f, {0, 0, 720, 1280}, {360, 0}, {360, 1280}},
        {"wide screen, top left of the design area",
         {1920, 1080},
         0.84375f,
         {656.25f, 0, 607.5f, 1080},
         {656.25f, 0},
         {0, 1280}},
        {"tall phone: bands above and below", {1080, 2400}, 1.5f, {0, 240, 1080, 1920}, {540, 1200}, {360, 640}},
        {"a point in the band maps outside", {1080, 2400}, 1.5f, {0, 240, 1080, 1920}, {0, 2400}, {0, -160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::View* view = engine::View::create("test");
        view->setFrameSize(c.frame.width, c.frame.height);
        director()->setView(view);
        director()->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        EXPECT_FLOAT_EQ(director()->getDesignScale(), c.scale);
        const Rect viewport = director()->getViewport();
        EXPECT_NEAR(viewport.origin.x, c.viewport.origin.x, 1e-3f);
        EXPECT_NEAR(viewport.origin.y, c.viewport.origin.y, 1e-3f);
        EXPECT_NEAR(viewport.size.width, c.viewport.size.width, 1e-3f);
        EXPECT_NEAR(viewport.size.height, c.viewport.size.height, 1e-3f);
        const Vec2 design = director()->convertWindowToDesign(c.window);
        EXPECT_NEAR(design.x, c.design.x, 1e-3f);
        EXPECT_NEAR(design.y, c.design.y, 1e-3f);
        // Bands take nothing from the design area, so the visible area is the full design size
        // with its origin at zero, whatever the window.
        EXPECT_EQ(director()->getVisibleSize(), Size(720, 1280));
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
        EXPECT_EQ(director()->getWinSize(), Size(720, 1280));
    }
}

TEST_F(DirectorTest, WithoutAViewTheFrameIsTheDesignArea) {
    director()->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(director()->getFrameSize(), Size(720, 1280));
    EXPECT_FLOAT_EQ(director()->getDesignScale(), 1.0f);
    // At scale 1 without bands, the window's top left corner is the design area's top left, where
    // y is 1280.
    EXPECT_EQ(director()->convertWindowToDesign(Vec2(0, 0)), Vec2(0, 1280));
}

TEST_F(DirectorTest, FrameStepsRunInOrder) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    director()->getScheduler()->performFunctionInMainThread([&] { order.push_back("queued"); });
    scene->runAction(engine::MoveBy::create(1.0f, Vec2(1, 0)));
    // The timer looks at the position to tell whether the action has already moved the scene in
    // this same frame.
    scene->schedule([&](float) { order.push_back(scene->getPositionX() > 0 ? "timer after action" : "timer first"); },
                    0.0f, "t");
    director()->setDrawHook([&](Scene* drawn) { order.push_back(drawn == scene ? "draw" : "draw other"); });
    engine::Node* temporary = engine::Node::create();
    // This extra reference keeps the node readable after the pool has let go of its own.
    temporary->retain();
    frames(1, 0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer after action", "draw"}));
    EXPECT_EQ(temporary->getReferenceCount(), 1u);  // the pool was drained
    temporary->release();
}

}  // namespace
