/*
 * Drives the application through launch, background, foreground and exit, and checks the view, the
 * frame loop, the manager singletons and the saved player state along the way. Launch sets up the
 * view and creates the managers; Finish saves the state and destroys them. The managers are shared
 * by the whole process, so the fixture ends every test with Finish, and the state file goes into a
 * temporary directory.
 */
#include "game/app/GameApp.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/PaymentMgr.h"
#include "game/host/PaymentTable.h"
#include "game/user/DataEncode.h"
#include "game/user/UserDataMgr.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class GameAppTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The player state loads and saves its file here.
        engine::FileUtils::getInstance().setWritablePath(dir_.path());
    }
    void TearDown() override {
        // Finish writes the player state, so it runs before the engine is torn down and while dir_
        // still exists. It also has to cope with managers that are already gone, as after a test
        // that called it itself.
        GameApp::Finish();
        EngineFixture::TearDown();
    }
    testing_support::TempDir dir_;
    GameApp app_;
};

TEST_F(GameAppTest, NativeInitLogsUnderMainAndKeepsTheOneApplication) {
    testing_support::LogCapture capture;
    // app_ already exists as a fixture member, so native init has to return it and not create
    // another.
    EXPECT_EQ(GameAppNativeInit(), &app_);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].rfind("main: ", 0), 0u);
    EXPECT_EQ(engine::Application::getInstance(), &app_);
}

TEST_F(GameAppTest, LaunchWithoutAViewCreatesTheDefaultOne) {
    ASSERT_TRUE(app_.onLaunch());
    engine::View* view = director()->getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "My Game");
    EXPECT_EQ(view->getFrameSize(), engine::Size(576, 768));
    EXPECT_EQ(director()->getDesignResolutionSize(), engine::Size(720, 1280));
    // The frame allows 576 / 720 = 0.8 across and 768 / 1280 = 0.6 down; the smaller ratio wins,
    // so the whole design area fits.
    EXPECT_FLOAT_EQ(director()->getDesignScale(), 0.6f);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
}

TEST_F(GameAppTest, LaunchKeepsAViewThatAlreadyExists) {
    engine::View* view = engine::View::create("device");
    view->setFrameSize(1080, 2400);
    director()->setView(view);
    // A different design size on purpose, to show that launch replaces it even though it keeps the
    // view and its frame size.
    director()->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::SHOW_ALL);
    ASSERT_TRUE(app_.onLaunch());
    EXPECT_EQ(director()->getView(), view);
    EXPECT_EQ(view->getFrameSize(), engine::Size(1080, 2400));
    EXPECT_EQ(director()->getDesignResolutionSize(), engine::Size(720, 1280));
}

TEST_F(GameAppTest, InitCreatesTheManagersAndFinishDestroysThem) {
    ASSERT_TRUE(app_.onLaunch());
    EXPECT_TRUE(DataDefine::HasInstance());
    EXPECT_TRUE(DataEncode::HasInstance());
    EXPECT_TRUE(PersonalAudioEngine::HasInstance());
    EXPECT_TRUE(AndroidEventMgr::HasInstance());
    EXPECT_TRUE(PaymentTable::HasInstance());
    EXPECT_TRUE(PaymentMgr::HasInstance());
    EXPECT_TRUE(UserDataMgr::HasInstance());
    DataDefine* rules = DataDefine::GetInstance();
    // Launch has already created the managers, so a second Init must leave the same object in
    // place.
    GameApp::Init();
    EXPECT_EQ(DataDefine::GetInstance(), rules);
    UserDataMgr::GetInstance()->setCoin(42);
    GameApp::Finish();
    EXPECT_FALSE(DataDefine::HasInstance());
    EXPECT_FALSE(DataEncode::HasInstance());
    EXPECT_FALSE(PersonalAudioEngine::HasInstance());
    EXPECT_FALSE(AndroidEventMgr::HasInstance());
    EXPECT_FALSE(PaymentTable::HasInstance());
    EXPECT_FALSE(PaymentMgr::HasInstance());
    EXPECT_FALSE(UserDataMgr::HasInstance());
    // Finish saved the state as of the exit.
    UserDataMgr* reloaded = UserDataMgr::GetInstance();
    EXPECT_EQ(reloaded->getCoin(), 42);
    UserDataMgr::DestroyInstance();
}

TEST_F(GameAppTest, BackgroundAndForegroundOnlyStopAndRestartTheFrames) {
    ASSERT_TRUE(app_.onLaunch());
    engine::Scene* scene = runScene();
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
    app_.onEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    // Stopping the frames is separate from pausing: the paused flag stays clear, and the tick
    // count shows that scheduled callbacks stand still.
    EXPECT_FALSE(director()->isPaused());
    frames(3, 0.1f);
    EXPECT_EQ(ticks, 0);
    app_.onEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    frames(1, 0.1f);
    EXPECT_EQ(ticks, 1);
}

TEST_F(GameAppTest, AsksForRgba8WithDepth24AndStencil8) {
    // Start from default attributes, so that values left by an earlier call can't satisfy the
    // check.
    engine::Application::setContextAttributes(engine::ContextAttributes{});
    app_.initContextAttributes();
    EXPECT_EQ(engine::Application::getContextAttributes(), (engine::ContextAttributes{8, 8, 8, 8, 24, 8}));
}

}  // namespace
