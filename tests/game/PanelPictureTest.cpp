// The panels drawn from the baked scene files and atlases of each interface language on the
// software renderer: every node a panel binds is in its scene file, and each panel puts its box
// over the dimmed screen. With ORBLING_DUMP_FRAMES set to a directory, every picture is also
// written there as <panel>-<language>.png, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/render/BitmapFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/TextBMFont.h"
#include "game/data/DataDefine.h"
#include "game/panels/LevelUpLayer.h"
#include "game/panels/ShopLayer.h"
#include "game/panels/SocialLayer.h"
#include "game/ui/StudioUiExporter.h"
#include "tests/support/OffscreenRenderer.h"
#include "tests/support/PanelFixture.h"

namespace {

using testing_support::PanelFixture;

const char* const kLanguageSuffix[] = {"", "_cn", "_eng"};

class PanelPictureTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({std::string(ORBLING_ASSET_DIR) + "/"});
        target_.renderer().setViewport(engine::Rect(0, 0, 360, 640), engine::Size(720, 1280));
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::BitmapFont::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        PanelFixture::TearDown();
    }

    static void loadAtlases(int language) {
        auto& cache = engine::SpriteFrameCache::getInstance();
        cache.removeSpriteFrames();
        for (const char* shared : {"character", "character2", "shared", "loading"})
            cache.addSpriteFramesWithFile(std::string("image/") + shared + ".plist");
        for (const char* base : {"common_ui", "common_ui2", "common_ui3"})
            cache.addSpriteFramesWithFile(std::string("image/") + base + kLanguageSuffix[language] + ".plist");
    }

    // Opens a panel made after the language's atlases are in, lets its animation settle and
    // draws the scene.
    engine::Image draw(const std::string& name, int language, const std::function<engine::Node*()>& open) {
        loadAtlases(language);
        engine::Node* panel = open();
        frames(30, 1.0f / 30);
        target_.renderer().drawScene(scene_);
        engine::Image image = target_.renderer().readPixels();
        if (const char* dir = std::getenv("ORBLING_DUMP_FRAMES"))
            image.savePNG(std::string(dir) + "/" + name + "-" + std::to_string(language) + ".png");
        panel->removeFromParent();
        for (const std::string& line : log_.lines())
            EXPECT_TRUE(line.find("studio/") == std::string::npos) << line;
        log_.clear();
        return image;
    }

    static bool differs(engine::Color4B a, engine::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    }

    testing_support::OffscreenRenderer target_{360, 640};
};

TEST_F(PanelPictureTest, EachPanelDrawsItsBoxOverTheDimmedScreenInEveryLanguage) {
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        engine::Image levelUp = draw("LevelUp", language, [this] {
            LevelUpLayer* layer = LevelUpLayer::Create();
            scene_->addChild(layer);
            user_->setPlayerLv(3);
            layer->ShowLayer();
            return layer;
        });
        EXPECT_TRUE(differs(levelUp.getPixel(180, 320), levelUp.getPixel(5, 5)));

        // A food reward names the food under its picture.
        draw("LevelUpFood", language, [this] {
            LevelUpLayer* layer = LevelUpLayer::Create();
            scene_->addChild(layer);
            user_->setPlayerLv(8);
            layer->ShowLayer();
            const LevelUpReward* reward = DataDefine::GetInstance()->GetLevelUpReward(8);
            EXPECT_EQ(reward->ItemType, eFoodType_5);
            auto* name = dynamic_cast<engine::Sprite*>(StudioUiExporter::GetNodeByName(layer, "ItemName"));
            EXPECT_EQ(name->getSpriteFrame(), engine::SpriteFrameCache::getInstance().getSpriteFrameByName("FoodName_05.png"));
            return layer;
        });

        engine::Image social = draw("Social", language, [this] {
            SocialLayer* layer = SocialLayer::Create();
            scene_->addChild(layer);
            layer->Show();
            return layer;
        });
        EXPECT_TRUE(differs(social.getPixel(180, 400), social.getPixel(5, 5)));

        engine::Image food = draw("ShopFood", language, [this] {
            ShopLayer* layer = ShopLayer::Create();
            scene_->addChild(layer);
            user_->setCoin(420);
            layer->ShowLayer();
            return layer;
        });
        EXPECT_TRUE(differs(food.getPixel(180, 320), food.getPixel(5, 5)));

        engine::Image planets = draw("ShopPlanetList", language, [this] {
            ShopLayer* layer = ShopLayer::Create();
            scene_->addChild(layer);
            user_->setPlayerLv(7);
            user_->AddPlanetData(ePlanetType_1);
            layer->ShowLayer();
            layer->OnPlanetTagBtnClick(nullptr, engine::ui::Widget::TouchEventType::ENDED);
            return layer;
        });
        EXPECT_TRUE(differs(planets.getPixel(180, 320), planets.getPixel(5, 5)));

        engine::Image planet = draw("ShopPlanet", language, [this] {
            ShopLayer* layer = ShopLayer::Create();
            scene_->addChild(layer);
            user_->setPlayerLv(7);
            user_->setCoin(250);
            layer->ShowLayer();
            layer->OnPlanetTagBtnClick(nullptr, engine::ui::Widget::TouchEventType::ENDED);
            layer->OnPlanetItemBtnClick(StudioUiExporter::GetNodeByName(layer, "Planet3Btn"),
                                        engine::ui::Widget::TouchEventType::ENDED);
            return layer;
        });
        EXPECT_TRUE(differs(planet.getPixel(180, 320), planet.getPixel(5, 5)));

        // The last planet page holds the last three planets and no blank cards; a locked planet's
        // popup says which level it needs.
        draw("ShopPlanetPage2", language, [this] {
            ShopLayer* layer = ShopLayer::Create();
            scene_->addChild(layer);
            user_->setPlayerLv(7);
            layer->ShowLayer();
            layer->OnPlanetTagBtnClick(nullptr, engine::ui::Widget::TouchEventType::ENDED);
            layer->OnNextBtnClick(nullptr, engine::ui::Widget::TouchEventType::ENDED);
            for (const char* blank : {"Planet10Slot", "Planet11Slot", "Planet12Slot"})
                EXPECT_EQ(StudioUiExporter::GetNodeByName(layer, blank), nullptr) << blank;
            return layer;
        });
        draw("ShopPlanetLocked", language, [this] {
            ShopLayer* layer = ShopLayer::Create();
            scene_->addChild(layer);
            user_->setPlayerLv(7);
            user_->setCoin(99999);
            layer->ShowLayer();
            layer->OnPlanetTagBtnClick(nullptr, engine::ui::Widget::TouchEventType::ENDED);
            layer->OnPlanetItemBtnClick(StudioUiExporter::GetNodeByName(layer, "Planet5Btn"),
                                        engine::ui::Widget::TouchEventType::ENDED);
            engine::Node* tag = StudioUiExporter::GetNodeByName(layer->getPlanetInfo(), "NeedLvTag");
            auto* level = dynamic_cast<engine::ui::TextBMFont*>(StudioUiExporter::GetNodeByName(tag, "NeedLvLabel"));
            EXPECT_TRUE(tag->isVisibleInTree()) << "a locked planet's popup does not say why";
            EXPECT_EQ(level->getString(), std::to_string(DataDefine::GetInstance()->GetShopData_Planet(4)->NeedPlayerLv));
            EXPECT_FALSE(layer->getPlanetInfoBuyBtn()->isEnabled());
            // At the level it needs, nothing is locked any more.
            user_->setPlayerLv(DataDefine::GetInstance()->GetShopData_Planet(4)->NeedPlayerLv);
            layer->RefreshUi();
            EXPECT_FALSE(tag->isVisibleInTree());
            EXPECT_TRUE(layer->getPlanetInfoBuyBtn()->isEnabled());
            user_->setPlayerLv(7);
            layer->RefreshUi();
            return layer;
        });

        engine::Image crystals = draw("ShopCrystal", language, [this] {
            ShopLayer* layer = ShopLayer::Create();
            scene_->addChild(layer);
            layer->ShowLayer();
            layer->OnCrystalTagBtnClick(nullptr, engine::ui::Widget::TouchEventType::ENDED);
            return layer;
        });
        EXPECT_TRUE(differs(crystals.getPixel(180, 320), crystals.getPixel(5, 5)));

        engine::Image builds = draw("ShopBuildList", language, [this] {
            ShopLayer* layer = ShopLayer::Create();
            scene_->addChild(layer);
            user_->setPlayerLv(2);
            user_->AddBuildingData(eBuildingType_1);
            layer->ShowLayer();
            layer->OnBuildTagBtnClick(nullptr, engine::ui::Widget::TouchEventType::ENDED);
            return layer;
        });
        EXPECT_TRUE(differs(builds.getPixel(180, 320), builds.getPixel(5, 5)));

        engine::Image building = draw("ShopBuildOwned", language, [this] {
            ShopLayer* layer = ShopLayer::Create();
            scene_->addChild(layer);
            user_->AddBuildingData(eBuildingType_1);
            layer->ShowLayer();
            layer->OnBuildTagBtnClick(nullptr, engine::ui::Widget::TouchEventType::ENDED);
            layer->OnBuildItemBtnClick(StudioUiExporter::GetNodeByName(layer, "Build2Btn"),
                                       engine::ui::Widget::TouchEventType::ENDED);
            return layer;
        });
        EXPECT_TRUE(differs(building.getPixel(180, 320), building.getPixel(5, 5)));
    }
}

}  // namespace
