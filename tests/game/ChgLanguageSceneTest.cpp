// The language scene over the baked scene file and atlases: the ticks, choosing a language,
// and leaving with the back button (atlases swapped, the host told, a new game scene), once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "game/panels/ChgLanguageScene.h"
#include "game/scene/GameScene.h"
#include "tests/support/BakedPanelFixture.h"

namespace {

using engine::ui::Widget;
using testing_support::BakedPanelFixture;

constexpr Widget::TouchEventType kEnded = Widget::TouchEventType::ENDED;

class ChgLanguageSceneTest : public BakedPanelFixture {
protected:
    // Enters the language scene as the settings panel does, with `current` in the rules data.
    ChgLanguageScene* enter(eLangeage current) {
        DataDefine::GetInstance()->setLangeage(current);
        ChgLanguageScene* scene = ChgLanguageScene::create();
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        frames(30, 1.0f / 30);
        return scene;
    }

    // Which ticks show: Traditional Chinese, Simplified Chinese, English.
    static std::vector<bool> ticks(const ChgLanguageLayer* layer) {
        return {layer->getTraditionalChineseTick()->isVisible(), layer->getSimplifiedChineseTick()->isVisible(),
                layer->getEnglishTick()->isVisible()};
    }

    // The languages whose three atlases are all in the cache.
    static std::vector<int> loadedLanguages() {
        std::vector<int> languages;
        for (std::size_t language = 0; language < ChgLanguageScene::kLanguageAtlases.size(); ++language) {
            int loaded = 0;
            for (const char* atlas : ChgLanguageScene::kLanguageAtlases[language])
                loaded += engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(atlas);
            if (loaded == 3) languages.push_back(static_cast<int>(language));
            else EXPECT_EQ(loaded, 0) << "language " << language << " is half loaded";
        }
        return languages;
    }
};

TEST_F(ChgLanguageSceneTest, OpensWithOnlyTheCurrentLanguageTicked) {
    struct Case {
        int current;
        std::vector<bool> ticks;
    };
    // A value that is no language leaves the ticks as the scene file has them.
    const Case cases[] = {
        {0, {true, false, false}}, {1, {false, true, false}}, {2, {false, false, true}}, {7, {true, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        ChgLanguageLayer* layer = ChgLanguageLayer::Create(static_cast<eLangeage>(c.current));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getChooseLangeage(), c.current);
        EXPECT_EQ(ticks(layer), c.ticks);
        EXPECT_EQ(layer->getOpacity(), 0);
        const engine::AnimationInfo* show = layer->getTimeline()->getAnimationInfo("Show");
        ASSERT_NE(show, nullptr);
        EXPECT_TRUE(layer->getTimeline()->isPlaying());
        EXPECT_EQ(layer->getTimeline()->getEndFrame(), show->endIndex);
    }
    EXPECT_FALSE(log_.contains("is missing"));
}

TEST_F(ChgLanguageSceneTest, SetLanguageTicksOnlyALanguageAndIgnoresOtherValues) {
    struct Case {
        int value;
        int chosen;
        std::vector<bool> ticks;
    };
    const Case cases[] = {{2, 2, {false, false, true}}, {2, 2, {false, false, true}}, {-1, 2, {false, false, true}},
                          {3, 2, {false, false, true}}, {1, 1, {false, true, false}}, {0, 0, {true, false, false}}};
    ChgLanguageLayer* layer = ChgLanguageLayer::Create(eLangeage_TraditionalChinese);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        layer->SetLanguage(static_cast<eLangeage>(c.value));
        EXPECT_EQ(layer->getChooseLangeage(), c.chosen);
        EXPECT_EQ(ticks(layer), c.ticks);
    }
}

// Tapping a language ticks it and sets the rules data's language at once, even when it was
// already ticked.
TEST_F(ChgLanguageSceneTest, TappingALanguageChoosesItAtOnce) {
    ChgLanguageScene* scene = enter(eLangeage_SimplifiedChinese);
    ChgLanguageLayer* layer = scene->getlanguageLayer();
    struct Case {
        engine::ui::Button* button;
        int language;
        std::vector<bool> ticks;
    };
    const Case cases[] = {{layer->getEnglishBtn(), 2, {false, false, true}},
                          {layer->getTraditionalChineseBtn(), 0, {true, false, false}},
                          {layer->getSimplifiedChineseBtn(), 1, {false, true, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        DataDefine::GetInstance()->setLangeage(static_cast<eLangeage>((c.language + 1) % 3));
        tap(c.button);
        EXPECT_EQ(layer->getChooseLangeage(), c.language);
        EXPECT_EQ(DataDefine::GetInstance()->getLangeage(), c.language);
        EXPECT_EQ(ticks(layer), c.ticks);
        EXPECT_EQ(takeSounds(), std::set<int>{1});
    }

    // The ticked language again: nothing changes on screen, the rules data still follows.
    DataDefine::GetInstance()->setLangeage(eLangeage_English);
    tap(layer->getSimplifiedChineseBtn());
    EXPECT_EQ(DataDefine::GetInstance()->getLangeage(), eLangeage_SimplifiedChinese);
    EXPECT_EQ(ticks(layer), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(takeSounds(), std::set<int>{1});

    // The back key does nothing here.
    engine::Director::getInstance()->getEventDispatcher()->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK,
                                                                            true);
    engine::Director::getInstance()->getEventDispatcher()->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK,
                                                                            false);
    frames(1, 1.0f / 30);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(host_.messages().empty());
}

// Leaving swaps the language atlases for the chosen ones, tells the host and starts a new game
// scene; further taps on the back button or a language do nothing.
TEST_F(ChgLanguageSceneTest, BackSwapsTheAtlasesTellsTheHostAndStartsANewGameScene) {
    struct Case {
        int start;
        int chosen;
        const char* text;
    };
    const Case cases[] = {{0, 2, "2"}, {2, 1, "1"}, {1, 0, "0"}, {2, 2, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        loadAtlases(c.start);
        ChgLanguageScene* scene = enter(static_cast<eLangeage>(c.start));
        ChgLanguageLayer* layer = scene->getlanguageLayer();
        engine::ui::Button* languages[] = {layer->getTraditionalChineseBtn(), layer->getSimplifiedChineseBtn(),
                                           layer->getEnglishBtn()};
        tap(languages[c.chosen]);
        host_.clear();

        tap(layer->getChgLanguageBackBtn());
        EXPECT_TRUE(scene->getLeaving());
        EXPECT_EQ(loadedLanguages(), std::vector<int>{c.chosen});
        // The new game scene greets a new player (message 15) as it starts.
        ASSERT_FALSE(host_.messages().empty());
        EXPECT_EQ(host_.messages()[0], (engine::RecordingHostLink::Message{ToAndroidEvent_ChooseLanguage, c.text}));
        std::size_t sent = host_.messages().size();
        scene->OnChgLanguageBackBtnClick(layer->getChgLanguageBackBtn(), kEnded);
        tap(layer->getChgLanguageBackBtn());
        EXPECT_EQ(host_.messages().size(), sent);
        // Nor does a language tapped before the new game scene takes over.
        tap(languages[(c.chosen + 1) % 3]);
        EXPECT_EQ(DataDefine::GetInstance()->getLangeage(), c.chosen);
        EXPECT_EQ(layer->getChooseLangeage(), c.chosen);

        frames(1, 1.0f / 30);
        EXPECT_NE(dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
        EXPECT_EQ(DataDefine::GetInstance()->getLangeage(), c.chosen);
    }
}

TEST_F(ChgLanguageSceneTest, HandlersIgnoreEveryTouchKindButTheEnd) {
    ChgLanguageScene* scene = enter(eLangeage_TraditionalChinese);
    ChgLanguageLayer* layer = scene->getlanguageLayer();
    for (Widget::TouchEventType kind :
         {Widget::TouchEventType::BEGAN, Widget::TouchEventType::MOVED, Widget::TouchEventType::CANCELED}) {
        scene->OnSimplifiedChineseBtnClick(layer->getSimplifiedChineseBtn(), kind);
        scene->OnEnglishBtnClick(layer->getEnglishBtn(), kind);
        scene->OnChgLanguageBackBtnClick(layer->getChgLanguageBackBtn(), kind);
    }
    EXPECT_EQ(layer->getChooseLangeage(), eLangeage_TraditionalChinese);
    EXPECT_EQ(DataDefine::GetInstance()->getLangeage(), eLangeage_TraditionalChinese);
    EXPECT_FALSE(scene->getLeaving());
    EXPECT_TRUE(host_.messages().empty());
    EXPECT_TRUE(takeSounds().empty());
}

}  // namespace
