#include "game/app/GameApp.h"

#include <gtest/gtest.h>

#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/user/DataEncode.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class GameAppTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        GameApp::Finish();
        EngineFixture::TearDown();
    }
    GameApp app_;
};

TEST_F(GameAppTest, NativeInitLogsUnderMainAndKeepsTheOneApplication) {
    testing_support::LogCapture capture;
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
    EXPECT_FLOAT_EQ(director()->getDesignScale(), 0.6f);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
}

TEST_F(GameAppTest, LaunchKeepsAViewThatAlreadyExists) {
    engine::View* view = engine::View::create("device");
    view->setFrameSize(1080, 2400);
    director()->setView(view);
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
    DataDefine* rules = DataDefine::GetInstance();
    GameApp::Init();
    EXPECT_EQ(DataDefine::GetInstance(), rules);
    GameApp::Finish();
    EXPECT_FALSE(DataDefine::HasInstance());
    EXPECT_FALSE(DataEncode::HasInstance());
    EXPECT_FALSE(PersonalAudioEngine::HasInstance());
}

TEST_F(GameAppTest, BackgroundAndForegroundOnlyStopAndRestartTheFrames) {
    ASSERT_TRUE(app_.onLaunch());
    engine::Scene* scene = runScene();
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
    app_.onEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_FALSE(director()->isPaused());
    frames(3, 0.1f);
    EXPECT_EQ(ticks, 0);
    app_.onEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    frames(1, 0.1f);
    EXPECT_EQ(ticks, 1);
}

TEST_F(GameAppTest, AsksForRgba8WithDepth24AndStencil8) {
    engine::Application::setContextAttributes(engine::ContextAttributes{});
    app_.initContextAttributes();
    EXPECT_EQ(engine::Application::getContextAttributes(), (engine::ContextAttributes{8, 8, 8, 8, 24, 8}));
}

}  // namespace
