// The collection panel, the settings panel and the language scene drawn with the baked atlases
// of each interface language on the software renderer. With ORBLING_DUMP_FRAMES set to a
// directory, every picture is also written there as <screen>-<language>.png, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "game/panels/ChgLanguageScene.h"
#include "game/panels/CollectionLayer.h"
#include "game/panels/ConfigLayer.h"
#include "game/ui/StudioUiExporter.h"
#include "tests/support/BakedPanelFixture.h"
#include "tests/support/OffscreenRenderer.h"

namespace {

using testing_support::BakedPanelFixture;

class CollectionSettingsPictureTest : public BakedPanelFixture {
protected:
    void SetUp() override {
        BakedPanelFixture::SetUp();
        target_.renderer().setViewport(engine::Rect(0, 0, 360, 640), engine::Size(720, 1280));
    }

    // Lets the opening animation settle and draws what runs, at half the design size.
    engine::Image draw(const std::string& name, int language) {
        frames(30, 1.0f / 30);
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        target_.renderer().drawScene(running);
        engine::Image image = target_.renderer().readPixels();
        if (const char* dir = std::getenv("ORBLING_DUMP_FRAMES"))
            image.savePNG(std::string(dir) + "/" + name + "-" + std::to_string(language) + ".png");
        return image;
    }

    // A pixel of the picture at a design point.
    static engine::Color4B at(const engine::Image& image, float x, float y) {
        return image.getPixel(static_cast<int>(x / 2), static_cast<int>((1280 - y) / 2));
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    static bool differs(engine::Color4B a, engine::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    }

    testing_support::OffscreenRenderer target_{360, 640};
};

TEST_F(CollectionSettingsPictureTest, CollectionCellsShowObtainedAliensInColourAndTheOthersDark) {
    user_->AddAlienAtlasNum(eAlienType_0, 3);
    user_->AddAlienAtlasNum(eAlienType_13, 1);
    user_->AddAlienAtlasNum(eAlienType_11, 1);
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        loadAtlases(language);
        CollectionLayer* layer = CollectionLayer::Create();
        scene_->addChild(layer);
        layer->ShowLayer();
        engine::Image sheet = draw("Collection", language);
        // Cell 1 (type 0, obtained) is drawn in colour; cell 2 (type 1) is a black silhouette.
        engine::Vec2 known = centreOf(layer->getSheetNCells()[0].Pic);
        engine::Vec2 unknown = centreOf(layer->getSheetNCells()[1].Pic);
        engine::Color4B dark = at(sheet, unknown.x, unknown.y);
        EXPECT_LT(dark.r + dark.g + dark.b, 60);
        EXPECT_TRUE(differs(at(sheet, known.x, known.y), dark));

        // A base type has no recipe and no needs: their captions go with their empty rows.
        layer->ShowAlienInfo(eAlienType_0);
        draw("CollectionInfoBase", language);
        for (const char* caption : {"RecipeCaption", "NeedsCaption"})
            EXPECT_FALSE(StudioUiExporter::GetNodeByName(layer->getAlienInfo(), caption)->isVisibleInTree()) << caption;

        layer->ShowAlienInfo(eAlienType_13);
        draw("CollectionInfo", language);
        for (const char* caption : {"RecipeCaption", "NeedsCaption"})
            EXPECT_TRUE(StudioUiExporter::GetNodeByName(layer->getAlienInfo(), caption)->isVisibleInTree()) << caption;
        // One close button shows: the info box's lies exactly over the album's own.
        EXPECT_EQ(layer->getAlien_CloseBtn()->convertToWorldSpace({0, 0}),
                  layer->getCloseBtn()->convertToWorldSpace({0, 0}));
        layer->ShowAlienInfo(eAlienType_39);
        draw("CollectionInfoUnknown", language);
        layer->OnAlienCloseBtnClick(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        layer->OnSheet_S_BtnClick(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        draw("CollectionSheetS", language);
        layer->removeFromParent();
    }
}

TEST_F(CollectionSettingsPictureTest, SettingsPanelDrawsItsBoxOverTheDimmedScreen) {
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        loadAtlases(language);
        ConfigLayer* layer = ConfigLayer::Create();
        scene_->addChild(layer);
        layer->UpdateLogInBtnState();
        layer->Show();
        engine::Image image = draw("Config", language);
        EXPECT_TRUE(differs(at(image, 360, 640), at(image, 10, 10)));
        // The notification button is green while on and grey while off.
        const engine::Vec2 face = centreOf(layer->getNotificationsBtn()) + engine::Vec2(-38, 0);
        layer->SetNoticeEnable(true);
        engine::Color4B on = at(draw("ConfigNoticeOn", language), face.x, face.y);
        EXPECT_GT(on.g, on.r + 60) << "on is not green";
        layer->SetNoticeEnable(false);
        engine::Color4B off = at(draw("ConfigNoticeOff", language), face.x, face.y);
        EXPECT_LT(std::abs(off.g - off.r) + std::abs(off.g - off.b), 40) << "off still looks green";
        layer->removeFromParent();
    }
}

TEST_F(CollectionSettingsPictureTest, LanguageSceneShowsTheTickOfTheCurrentLanguage) {
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        loadAtlases(language);
        DataDefine::GetInstance()->setLangeage(static_cast<eLangeage>(language));
        ChgLanguageScene* scene = ChgLanguageScene::create();
        engine::Director::getInstance()->replaceScene(scene);
        engine::Image image = draw("Language", language);
        ChgLanguageLayer* layer = scene->getlanguageLayer();
        engine::Sprite* ticks[] = {layer->getTraditionalChineseTick(), layer->getSimplifiedChineseTick(),
                                   layer->getEnglishTick()};
        engine::Vec2 shown = centreOf(ticks[language]);
        engine::Vec2 hidden = centreOf(ticks[(language + 1) % 3]);
        EXPECT_TRUE(differs(at(image, shown.x, shown.y), at(image, hidden.x, hidden.y)));
    }
}

}  // namespace
