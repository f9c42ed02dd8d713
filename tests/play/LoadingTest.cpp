// The loading scene: language from the host's text, the language's atlases, waiting for every
// load, missing files, and the back key while loading.
#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/base/WorkerThreads.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/scene/LoginLayer.h"
#include "game/scene/LoginScene.h"
#include "tests/play/PlayFixture.h"

namespace {

using testing_support::PlayFixture;

class LoadingTest : public PlayFixture {
protected:
    // Launches in English and answers the loading scene, kept alive after it hands over.
    engine::RefPtr<LoginScene> LaunchToLoadingScene() {
        // Loaded first, then told the language, as a host does.
        engine::Application* application = GameAppNativeInit();
        AndroidEventMgr::ReceiveHostMessage(FromAndroidEvent_Language, "2");
        if (!application->onLaunch()) return nullptr;
        return engine::RefPtr<LoginScene>(
            dynamic_cast<LoginScene*>(engine::Director::getInstance()->getRunningScene()));
    }
    int LinesEqualTo(const std::string& text) const {
        return static_cast<int>(std::count(log_.lines().begin(), log_.lines().end(), text));
    }
};

TEST_F(LoadingTest, HostLanguageTextSelectsTheLanguageAndItsAtlases) {
    struct Case {
        const char* text;
        eLangeage langeage;
        const char* atlas;    // one of the three atlases that must be added
        const char* logName;  // logged when the atlases are added (and when requested, unless 0)
        int logNameLines;
        bool fallbackLine;
    };
    const Case cases[] = {
        {"0", eLangeage_TraditionalChinese, "image/common_ui3.plist", "TraditionalChinese", 1, false},
        {"1", eLangeage_SimplifiedChinese, "image/common_ui2_cn.plist", "SimplifiedChinese", 2, false},
        {"2", eLangeage_English, "image/common_ui_eng.plist", "English", 2, false},
        {"7", eLangeage_English, "image/common_ui3_eng.plist", "English", 2, true},
        {"", eLangeage_English, "image/common_ui_eng.plist", "English", 2, true},
        {"01x", eLangeage_English, "image/common_ui_eng.plist", "English", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("language text \"") + c.text + "\"");
        log_.clear();
        Restart(c.text);
        EXPECT_EQ(DataDefine::GetInstance()->getLangeage(), c.langeage);
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(c.atlas));
        EXPECT_EQ(LinesEqualTo(c.logName), c.logNameLines);
        EXPECT_EQ(log_.contains("is not 0, 1 or 2; using English"), c.fallbackLine);
        EXPECT_TRUE(log_.contains("~LoginScene"));
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
}

TEST_F(LoadingTest, GameSceneComesOnlyAfterEveryTextureAndSoundIsCounted) {
    engine::RefPtr<LoginScene> login = LaunchToLoadingScene();
    ASSERT_NE(login, nullptr);
    const int total = login->getloginLayer()->getTotalFileSize();
    // Every sound, the two shared atlases the loading screen does not draw and the language's three.
    EXPECT_EQ(total, static_cast<int>(PersonalAudioEngine::GetInstance()->GetSoundMap().size()) + 2 + 3);
    for (const char* atlas : {"image/character2.plist", "image/shared.plist"})
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(atlas)) << atlas;
    EXPECT_TRUE(log_.contains("m_TotalFileSize = " + std::to_string(total)));

    int loadedBeforeLastFrame = 0;
    for (int i = 0; i < 200000 && scene() == nullptr; ++i) {
        loadedBeforeLastFrame = login->getloginLayer()->getLoadedFileSize();
        engine::Director::getInstance()->mainLoop(kFrame);
        std::this_thread::yield();
    }
    ASSERT_NE(scene(), nullptr);
    EXPECT_GE(loadedBeforeLastFrame, total);
    EXPECT_EQ(login->getloginLayer()->getLoadedFileSize(), total);
}

// Without worker threads (a browser build without them) everything loads on the main thread, one
// picture and one sound a frame, so the loading screen keeps drawing and its count keeps rising.
TEST_F(LoadingTest, WithoutWorkerThreadsLoadingSpreadsOverFramesAndStillFinishes) {
    engine::WorkerThreads::setEnabled(false);
    engine::RefPtr<LoginScene> login = LaunchToLoadingScene();
    ASSERT_NE(login, nullptr);
    const int total = login->getloginLayer()->getTotalFileSize();
    std::vector<int> counts;
    for (int i = 0; i < 1000 && scene() == nullptr; ++i) {
        counts.push_back(login->getloginLayer()->getLoadedFileSize());
        engine::Director::getInstance()->mainLoop(kFrame);
    }
    engine::WorkerThreads::setEnabled(true);
    ASSERT_NE(scene(), nullptr) << "the game scene never came";
    EXPECT_EQ(login->getloginLayer()->getLoadedFileSize(), total);
    EXPECT_EQ(counts.front(), 0);
    for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i] - counts[i - 1], 2) << "frame " << i;
    EXPECT_GE(counts.size(), static_cast<std::size_t>(total) / 2);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("image/common_ui_eng.plist"));
}

TEST_F(LoadingTest, MissingFilesStillCountAsLoaded) {
    testing_support::TempDir empty;
    engine::FileUtils::getInstance().setSearchPaths({empty.path()});
    Launch("2");
    EXPECT_NE(layer(), nullptr);
    EXPECT_TRUE(log_.contains("studio/Loading.csb"));
    EXPECT_TRUE(log_.contains("studio/Main.csb"));
}

TEST_F(LoadingTest, BackKeyWhileLoadingDoesNothing) {
    // Loaded first, then told the language, as a host does.
    engine::Application* application = GameAppNativeInit();
    AndroidEventMgr::ReceiveHostMessage(FromAndroidEvent_Language, "2");
    ASSERT_TRUE(application->onLaunch());
    ASSERT_NE(dynamic_cast<LoginScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(MessagesWithId(ToAndroidEvent_BackKey), 0);
    WaitForGameScene();
}

}  // namespace
