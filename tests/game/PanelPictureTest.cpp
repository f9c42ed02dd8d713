// The panels drawn from the baked scene files and atlases of each interface language on the
// software renderer: every node a panel binds is in its scene file, and each panel puts its box
// over the dimmed screen. With ORBLING_DUMP_FRAMES set to a directory, every picture is also
// written there as <panel>-<language>.png, to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/BitmapFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/BakedAtlases.h"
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

    static void loadAtlases(int language) { testing_support::loadBakedAtlases(language); }

    // Opens a panel made after the language's atlases are in, lets its animation settle and
    // draws the scene; the panel stays open for the caller to look at.
    engine::Image draw(const std::string& name, int language, engine::Node* (PanelPictureTest::*open)()) {
        loadAtlases(language);
        panel_ = (this->*open)();
        frames(30, 1.0f / 30);
        target_.renderer().drawScene(scene_);
        engine::Image image = target_.renderer().readPixels();
        if (const char* dir = std::getenv("ORBLING_DUMP_FRAMES"))
            image.savePNG(std::string(dir) + "/" + name + "-" + std::to_string(language) + ".png");
        for (const std::string& line : log_.lines()) EXPECT_TRUE(line.find("studio/") == std::string::npos) << line;
        log_.clear();
        return image;
    }

    static bool differs(engine::Color4B a, engine::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    }
    // The share of pixels that differ between two pictures of the same size.
    static double differentShare(const engine::Image& a, const engine::Image& b) {
        int different = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x) different += differs(a.getPixel(x, y), b.getPixel(x, y));
        return static_cast<double>(different) / (a.getWidth() * a.getHeight());
    }

public:
    // The views drawn, each opened on a fresh panel.
    template <typename Layer>
    Layer* add(Layer* layer) {
        scene_->addChild(layer);
        return layer;
    }
    engine::Node* openLevelUp() {
        LevelUpLayer* layer = add(LevelUpLayer::Create());
        user_->setPlayerLv(3);
        layer->ShowLayer();
        return layer;
    }
    // A food reward names the food under its picture.
    engine::Node* openLevelUpFood() {
        LevelUpLayer* layer = add(LevelUpLayer::Create());
        user_->setPlayerLv(8);
        layer->ShowLayer();
        const LevelUpReward* reward = DataDefine::GetInstance()->GetLevelUpReward(8);
        EXPECT_EQ(reward->ItemType, eFoodType_5);
        auto* name = dynamic_cast<engine::Sprite*>(StudioUiExporter::GetNodeByName(layer, "ItemName"));
        EXPECT_EQ(name->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance().getSpriteFrameByName("FoodName_05.png"));
        return layer;
    }
    engine::Node* openSocial() {
        SocialLayer* layer = add(SocialLayer::Create());
        layer->Show();
        return layer;
    }
    engine::Node* openShopFood() {
        ShopLayer* layer = add(ShopLayer::Create());
        user_->setCoin(420);
        layer->ShowLayer();
        return layer;
    }
    engine::Node* openShopPlanetList() {
        ShopLayer* layer = add(ShopLayer::Create());
        user_->setPlayerLv(7);
        user_->AddPlanetData(ePlanetType_1);
        layer->ShowLayer();
        layer->OnPlanetTagBtnClick(nullptr, kEnded);
        return layer;
    }
    engine::Node* openShopPlanet() {
        ShopLayer* layer = add(ShopLayer::Create());
        user_->setPlayerLv(7);
        user_->setCoin(250);
        layer->ShowLayer();
        layer->OnPlanetTagBtnClick(nullptr, kEnded);
        layer->OnPlanetItemBtnClick(StudioUiExporter::GetNodeByName(layer, "Planet3Btn"), kEnded);
        return layer;
    }
    // The last planet page holds the last three planets and no blank cards.
    engine::Node* openShopPlanetPage2() {
        ShopLayer* layer = add(ShopLayer::Create());
        user_->setPlayerLv(7);
        layer->ShowLayer();
        layer->OnPlanetTagBtnClick(nullptr, kEnded);
        layer->OnNextBtnClick(nullptr, kEnded);
        for (const char* blank : {"Planet10Slot", "Planet11Slot", "Planet12Slot"})
            EXPECT_EQ(StudioUiExporter::GetNodeByName(layer, blank), nullptr) << blank;
        return layer;
    }
    // A locked planet's popup says which level it needs.
    engine::Node* openShopPlanetLocked() {
        ShopLayer* layer = add(ShopLayer::Create());
        user_->setPlayerLv(7);
        user_->setCoin(99999);
        layer->ShowLayer();
        layer->OnPlanetTagBtnClick(nullptr, kEnded);
        layer->OnPlanetItemBtnClick(StudioUiExporter::GetNodeByName(layer, "Planet5Btn"), kEnded);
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
    }
    engine::Node* openShopCrystal() {
        ShopLayer* layer = add(ShopLayer::Create());
        layer->ShowLayer();
        layer->OnCrystalTagBtnClick(nullptr, kEnded);
        return layer;
    }
    engine::Node* openShopBuildList() {
        ShopLayer* layer = add(ShopLayer::Create());
        user_->setPlayerLv(2);
        user_->AddBuildingData(eBuildingType_1);
        layer->ShowLayer();
        layer->OnBuildTagBtnClick(nullptr, kEnded);
        return layer;
    }
    engine::Node* openShopBuildOwned() {
        ShopLayer* layer = add(ShopLayer::Create());
        user_->AddBuildingData(eBuildingType_1);
        layer->ShowLayer();
        layer->OnBuildTagBtnClick(nullptr, kEnded);
        layer->OnBuildItemBtnClick(StudioUiExporter::GetNodeByName(layer, "Build2Btn"), kEnded);
        return layer;
    }

protected:
    static constexpr auto kEnded = engine::ui::Widget::TouchEventType::ENDED;
    engine::Node* panel_ = nullptr;
    testing_support::OffscreenRenderer target_{360, 640};
};

// The shop's views: each shows its own tab (and popup) and no other, and no two of them draw
// the same picture, so a view that opened the wrong tab is caught.
const char* const kShopViews[] = {"FoodNode", "PlanetNode", "BuildNode", "CrystalNode",
                                  "FoodInfo", "PlanetInfo", "BuildInfo"};

struct PanelView {
    const char* name;
    engine::Node* (PanelPictureTest::*open)();
    std::vector<std::string> shown;  // of kShopViews, the nodes that show; the others must not
    int boxX, boxY;                  // a pixel of the panel's box, unlike the dimmed corner
};

TEST_F(PanelPictureTest, EachPanelDrawsItsBoxOverTheDimmedScreenInEveryLanguage) {
    const PanelView views[] = {
        {"LevelUp", &PanelPictureTest::openLevelUp, {}, 180, 320},
        {"LevelUpFood", &PanelPictureTest::openLevelUpFood, {}, 180, 320},
        {"Social", &PanelPictureTest::openSocial, {}, 180, 400},
        {"ShopFood", &PanelPictureTest::openShopFood, {"FoodNode"}, 180, 320},
        {"ShopPlanetList", &PanelPictureTest::openShopPlanetList, {"PlanetNode"}, 180, 320},
        {"ShopPlanet", &PanelPictureTest::openShopPlanet, {"PlanetNode", "PlanetInfo"}, 180, 320},
        {"ShopPlanetPage2", &PanelPictureTest::openShopPlanetPage2, {"PlanetNode"}, 180, 320},
        {"ShopPlanetLocked", &PanelPictureTest::openShopPlanetLocked, {"PlanetNode", "PlanetInfo"}, 180, 320},
        {"ShopCrystal", &PanelPictureTest::openShopCrystal, {"CrystalNode"}, 180, 320},
        {"ShopBuildList", &PanelPictureTest::openShopBuildList, {"BuildNode"}, 180, 320},
        {"ShopBuildOwned", &PanelPictureTest::openShopBuildOwned, {"BuildNode", "BuildInfo"}, 180, 320},
    };
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        std::vector<std::pair<const char*, engine::Image>> shop;
        for (const PanelView& view : views) {
            SCOPED_TRACE(view.name);
            engine::Image image = draw(view.name, language, view.open);
            EXPECT_TRUE(differs(image.getPixel(view.boxX, view.boxY), image.getPixel(5, 5)));
            if (dynamic_cast<ShopLayer*>(panel_)) {
                for (const char* node : kShopViews) {
                    const bool wanted = std::find(view.shown.begin(), view.shown.end(), node) != view.shown.end();
                    EXPECT_EQ(StudioUiExporter::GetNodeByName(panel_, node)->isVisible(), wanted) << node;
                }
                shop.emplace_back(view.name, std::move(image));
            }
            panel_->removeFromParent();
        }
        for (std::size_t i = 0; i < shop.size(); ++i)
            for (std::size_t j = i + 1; j < shop.size(); ++j)
                EXPECT_GT(differentShare(shop[i].second, shop[j].second), 0.01)
                    << shop[i].first << " and " << shop[j].first << " draw the same picture";
    }
}

}  // namespace
