// Loads every baked scene file with the engine's loader, in each interface language, and checks
// it against the manifest of nodes the game binds: every node present with its kind, every
// animation and event frame present, and nothing the loader had to complain about (a missing
// frame, font or texture, a field of the wrong type).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "game/ui/StudioUiExporter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderAssets.h"

namespace {

const std::string kAssets = ORBLING_ASSET_DIR;
const std::string kManifest =
    (std::filesystem::path(ORBLING_FIXTURE_DIR).parent_path().parent_path() / "content/studio/manifest.json").string();

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool hasKind(engine::Node* node, const std::string& kind) {
    if (kind == "Node") return true;
    if (kind == "Widget") return dynamic_cast<engine::ui::Widget*>(node) != nullptr;
    if (kind == "Button") return dynamic_cast<engine::ui::Button*>(node) != nullptr;
    if (kind == "Sprite") return dynamic_cast<engine::Sprite*>(node) != nullptr;
    if (kind == "TextBMFont") return dynamic_cast<engine::ui::TextBMFont*>(node) != nullptr;
    if (kind == "LoadingBar") return dynamic_cast<engine::ui::LoadingBar*>(node) != nullptr;
    if (kind == "PageView") return dynamic_cast<engine::ui::PageView*>(node) != nullptr;
    ADD_FAILURE() << "the manifest names an unknown kind " << kind;
    return false;
}

// "Scope>Name" looks Name up inside the subtree of Scope, as the panels bind their popups.
engine::Node* lookUp(engine::Node* root, const std::string& path) {
    engine::Node* scope = root;
    size_t start = 0;
    for (size_t split; scope && (split = path.find('>', start)) != std::string::npos; start = split + 1)
        scope = StudioUiExporter::GetNodeByName(scope, path.substr(start, split - start));
    return scope ? StudioUiExporter::GetNodeByName(scope, path.substr(start)) : nullptr;
}

class SceneFilesTest : public ::testing::TestWithParam<int> {
protected:
    SceneFilesTest() {
        engine::FileUtils::getInstance().addSearchPath(kAssets + "/");
        auto& cache = engine::SpriteFrameCache::getInstance();
        for (const char* atlas :
             {"image/character.plist", "image/character2.plist", "image/shared.plist", "image/loading.plist"})
            cache.addSpriteFramesWithFile(atlas);
        const char* suffix[] = {"", "_cn", "_eng"};
        for (const char* atlas : {"image/common_ui", "image/common_ui2", "image/common_ui3"})
            cache.addSpriteFramesWithFile(std::string(atlas) + suffix[GetParam()] + ".plist");
        manifest_.Parse(readFile(kManifest).c_str());
    }
    ~SceneFilesTest() override { engine::AutoreleasePool::getInstance().clear(); }

    testing_support::RenderAssets assets_;
    rapidjson::Document manifest_;
};

TEST_P(SceneFilesTest, EverySceneFileLoadsCleanlyWithEveryBoundNodeOfItsKind) {
    ASSERT_FALSE(manifest_.HasParseError());
    ASSERT_TRUE(manifest_.IsObject());
    for (const auto& file : manifest_.GetObject()) {
        std::string name = file.name.GetString();
        SCOPED_TRACE(name);
        testing_support::LogCapture log;
        engine::RefPtr<engine::Node> root(engine::SceneLoader::createNode(name));
        engine::RefPtr<engine::Timeline> timeline(engine::SceneLoader::createTimeline(name));
        ASSERT_NE(root.get(), nullptr);
        ASSERT_NE(timeline.get(), nullptr);
        for (const std::string& line : log.lines()) ADD_FAILURE() << "loader: " << line;
        for (const auto& entry : file.value["nodes"].GetObject()) {
            engine::Node* node = lookUp(root.get(), entry.name.GetString());
            ASSERT_NE(node, nullptr) << entry.name.GetString();
            EXPECT_TRUE(hasKind(node, entry.value.GetString()))
                << entry.name.GetString() << " is not a " << entry.value.GetString();
        }
        for (const auto& animation : file.value["animations"].GetArray())
            EXPECT_TRUE(timeline->hasAnimation(animation.GetString())) << animation.GetString();
        rapidjson::Document scene;
        scene.Parse(readFile(kAssets + "/" + name).c_str());
        for (const auto& wanted : file.value["events"].GetArray()) {
            bool found = false;
            if (scene.HasMember("timeline") && scene["timeline"].HasMember("events"))
                for (const auto& event : scene["timeline"]["events"].GetArray())
                    found = found || std::string(event["name"].GetString()) == wanted.GetString();
            EXPECT_TRUE(found) << "event frame " << wanted.GetString();
        }
    }
}

// The guide cuts its window from the confirm button's unscaled picture at the button's position;
// the widget it introduces must lie inside that window, or the player taps a covered widget.
TEST_P(SceneFilesTest, GuideWindowsLieOverTheWidgetsTheyIntroduce) {
    struct Case {
        const char* guide;
        const char* confirm;
        const char* screen;
        const char* widget;
    };
    const Case cases[] = {
        {"studio/NewHand1.csb", "NewhandEnergy", "studio/Main_2.csb", "EnergyBtn"},
        {"studio/NewHand2.csb", "NewhandEnergyBar", "studio/EnergyChoose.csb", "Energy1Btn"},
        {"studio/NewHand3.csb", "NewhandSeed", "studio/Main.csb", "SeedBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm);
        engine::RefPtr<engine::Node> guide(engine::SceneLoader::createNode(c.guide));
        engine::RefPtr<engine::Node> screen(engine::SceneLoader::createNode(c.screen));
        ASSERT_TRUE(guide && screen);
        engine::Node* confirm = StudioUiExporter::GetNodeByName(guide.get(), c.confirm);
        engine::Node* widget = StudioUiExporter::GetNodeByName(screen.get(), c.widget);
        ASSERT_TRUE(confirm && widget);
        engine::Vec2 centre = confirm->convertToWorldSpaceAR({0, 0});
        const engine::Size& hole = confirm->getContentSize();
        engine::Vec2 low = widget->convertToWorldSpace({0, 0});
        engine::Vec2 high =
            widget->convertToWorldSpace({widget->getContentSize().width, widget->getContentSize().height});
        EXPECT_GE(low.x, centre.x - hole.width / 2 - 1);
        EXPECT_GE(low.y, centre.y - hole.height / 2 - 1);
        EXPECT_LE(high.x, centre.x + hole.width / 2 + 1);
        EXPECT_LE(high.y, centre.y + hole.height / 2 + 1);
        // And the window is no larger than a snug frame around the widget.
        EXPECT_LE(hole.width, (high.x - low.x) * 1.25);
        EXPECT_LE(hole.height, (high.y - low.y) * 1.25);
    }
}

// The mascot beside each guide bubble must leave the bubble's words readable in every language:
// its picture's box stays clear of every line of text drawn in the bubble.
TEST_P(SceneFilesTest, GuideMascotLeavesTheBubbleTextClear) {
    for (const char* file : {"studio/NewHand1.csb", "studio/NewHand2.csb", "studio/NewHand3.csb", "studio/NewHand4.csb",
                             "studio/NewHand5.csb"}) {
        SCOPED_TRACE(file);
        engine::RefPtr<engine::Node> root(engine::SceneLoader::createNode(file));
        ASSERT_NE(root.get(), nullptr);
        auto* note = dynamic_cast<engine::Sprite*>(StudioUiExporter::GetNodeByName(root.get(), "Note"));
        auto* mascot = dynamic_cast<engine::Sprite*>(StudioUiExporter::GetNodeByName(root.get(), "Guide"));
        ASSERT_TRUE(note && mascot && note->getSpriteFrame() && note->getSpriteFrame()->getTexture());
        const engine::SpriteFrame* frame = note->getSpriteFrame();
        engine::Image atlas;
        ASSERT_TRUE(
            atlas.loadFromFile(engine::FileUtils::getInstance().fullPathForFilename(frame->getTexture()->getPath())));
        // Text is the bubble's only dark opaque ink (the fill is cream, the rim orange, the shadow faint).
        const engine::Rect& r = frame->getRect();
        int top = -1, bottom = -1, left = -1, right = -1;
        for (int y = 0; y < static_cast<int>(r.size.height); ++y)
            for (int x = 0; x < static_cast<int>(r.size.width); ++x) {
                engine::Color4B c = atlas.getPixel(static_cast<int>(r.origin.x) + x, static_cast<int>(r.origin.y) + y);
                if (c.a < 200 || c.r > 140) continue;
                if (top < 0) top = y;
                bottom = y;
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
        ASSERT_GE(top, 0) << "no text in the bubble";
        // Picture rows run downwards, node space upwards.
        const float h = r.size.height;
        engine::Vec2 textLow = note->convertToWorldSpace({static_cast<float>(left), h - bottom - 1});
        engine::Vec2 textHigh = note->convertToWorldSpace({static_cast<float>(right + 1), h - top});
        const engine::Size& size = mascot->getContentSize();
        engine::Vec2 low = mascot->convertToWorldSpace({0, 0});
        engine::Vec2 high = mascot->convertToWorldSpace({size.width, size.height});
        bool apart = high.x <= textLow.x || low.x >= textHigh.x || high.y <= textLow.y || low.y >= textHigh.y;
        EXPECT_TRUE(apart) << "mascot " << low.x << "," << low.y << " - " << high.x << "," << high.y << " over text "
                           << textLow.x << "," << textLow.y << " - " << textHigh.x << "," << textHigh.y;
        // And the whole mascot is on the screen.
        EXPECT_TRUE(low.x >= 0 && low.y >= 0 && high.x <= 720 && high.y <= 1280);
    }
}

// A sale shows "+N" in the HUD count's font at 2.5 times, 10 points right of and 50 below the
// count's position, floating 10 points up as it fades. Its digits must stay beneath the count's
// digits, so that both read.
TEST_P(SceneFilesTest, SaleCoinRewardShowsBeneathTheHudCoinCount) {
    constexpr const char* kFont = "fonts/digital_02.fnt";
    const engine::Vec2 kOffset(10.0f, -50.0f);
    constexpr float kScale = 2.5f, kFloat = 10.0f;
    engine::RefPtr<engine::Node> root(engine::SceneLoader::createNode("studio/Main.csb"));
    ASSERT_NE(root.get(), nullptr);
    auto* count = dynamic_cast<engine::ui::TextBMFont*>(StudioUiExporter::GetNodeByName(root.get(), "CoinLable"));
    ASSERT_NE(count, nullptr);
    ASSERT_EQ(count->getFntFile(), kFont);
    count->setString("0123456789");

    // The rows of a line, counted down from its top, that the digits and the plus sign ink.
    engine::BitmapFont* font = engine::BitmapFont::getOrLoad(kFont);
    ASSERT_TRUE(font && font->getPage(0));
    engine::Image page;
    ASSERT_TRUE(page.loadFromFile(engine::FileUtils::getInstance().fullPathForFilename(font->getPage(0)->getPath())));
    int inkTop = font->getLineHeight(), inkBottom = 0;
    for (char32_t c : std::u32string_view(U"+0123456789")) {
        const engine::BitmapFont::Glyph* glyph = font->getGlyph(c);
        ASSERT_NE(glyph, nullptr);
        for (int y = 0; y < glyph->height; ++y)
            for (int x = 0; x < glyph->width; ++x)
                if (page.getPixel(glyph->x + x, glyph->y + y).a > 127) {
                    inkTop = std::min(inkTop, glyph->yOffset + y);
                    inkBottom = std::max(inkBottom, glyph->yOffset + y + 1);
                }
    }
    ASSERT_LT(inkTop, inkBottom);
    // A count too long for its field is drawn shrunk by its fit scale, ink and all.
    auto fit = [](engine::Node* label) {
        auto* text = dynamic_cast<engine::ui::TextBMFont*>(label);
        return text != nullptr ? text->getFitScale() : 1.0f;
    };
    auto inkLow = [&](engine::Node* label) {
        return label->convertToWorldSpace({0, label->getContentSize().height - inkBottom * fit(label)}).y;
    };
    auto inkHigh = [&](engine::Node* label) {
        return label->convertToWorldSpace({0, label->getContentSize().height - inkTop * fit(label)}).y;
    };

    engine::RefPtr<engine::Node> reward(engine::Label::createWithBMFont(kFont, "+8"));
    ASSERT_NE(reward.get(), nullptr);
    reward->setScale(kScale);
    reward->setPosition(count->getParent()->convertToWorldSpace(count->getPosition()) + kOffset);
    EXPECT_LE(inkHigh(reward.get()) + kFloat, inkLow(count));
    // Still close enough to be read as the count's change.
    EXPECT_GE(inkHigh(reward.get()), inkLow(count) - 40.0f);
}

// A node's rectangle on the screen (content box through every ancestor's placement).
engine::Rect worldRect(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace({0, 0});
    const engine::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// Coin counts as long as the save can hold them (the integer range, negative after a purchase
// the player cannot pay) stay inside their plate or dialog and clear of their neighbours.
TEST_P(SceneFilesTest, CoinCountsFitTheirFieldsAtTheLargestCount) {
    struct Field {
        const char* file;
        const char* label;
        const char* box;
        const char* neighbour;  // or null
    } fields[] = {
        {"studio/Main.csb", "CoinLable", "CoinPlate", "ConfigBtn"},
        {"studio/EnergyChange.csb", "NowCoinLabel", "Box", "Arrow"},
        {"studio/EnergyChange.csb", "AfterCoinLabel", "Box", "Arrow"},
        {"studio/Shop.csb", "FoodInfo>NowCoinLabel", "FoodInfo>Box", "FoodInfo>Arrow"},
        {"studio/Shop.csb", "FoodInfo>AfterCoinLabel", "FoodInfo>Box", "FoodInfo>Arrow"},
        {"studio/Shop.csb", "PlanetInfo>NowCoinLabel", "PlanetInfo>Box", "PlanetInfo>Arrow"},
        {"studio/Shop.csb", "PlanetInfo>AfterCoinLabel", "PlanetInfo>Box", "PlanetInfo>Arrow"},
        {"studio/Shop.csb", "BuildInfo>NowCoinLabel", "BuildInfo>Box", "BuildInfo>Arrow"},
        {"studio/Shop.csb", "BuildInfo>AfterCoinLabel", "BuildInfo>Box", "BuildInfo>Arrow"},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(std::string(field.file) + " " + field.label);
        engine::RefPtr<engine::Node> root(engine::SceneLoader::createNode(field.file));
        ASSERT_NE(root.get(), nullptr);
        auto* label = dynamic_cast<engine::ui::TextBMFont*>(lookUp(root.get(), field.label));
        engine::Node* box = lookUp(root.get(), field.box);
        ASSERT_TRUE(label && box);
        for (const char* count : {"2147483647", "-2147483648"}) {
            label->setString(count);
            const engine::Rect text = worldRect(label);
            EXPECT_TRUE(inside(text, worldRect(box))) << count << " leaves " << field.box;
            if (field.neighbour != nullptr) {
                EXPECT_FALSE(text.intersectsRect(worldRect(lookUp(root.get(), field.neighbour))))
                    << count << " runs into " << field.neighbour;
            }
            EXPECT_GE(text.size.height, 18.0f) << count << " shrunk too small to read";
        }
    }
}

// Every picture and widget of the main screen lies whole on the 720 x 1280 screen, the album's
// pulsing NEW badge at the largest scale of its pulse.
TEST_P(SceneFilesTest, MainScreenPiecesStayOnTheScreen) {
    const engine::Rect screen(0, 0, 720, 1280);
    for (const char* file : {"studio/Main.csb", "studio/Main_2.csb", "studio/Sell.csb"}) {
        engine::RefPtr<engine::Node> root(engine::SceneLoader::createNode(file));
        ASSERT_NE(root.get(), nullptr) << file;
        if (engine::Node* badge = StudioUiExporter::GetNodeByName(root.get(), "new_1")) badge->setScale(0.95f);
        std::vector<engine::Node*> pending{root.get()};
        while (!pending.empty()) {
            engine::Node* node = pending.back();
            pending.pop_back();
            for (engine::Node* child : node->getChildren()) pending.push_back(child);
            if (!dynamic_cast<engine::Sprite*>(node) && !dynamic_cast<engine::ui::Widget*>(node)) continue;
            if (node->getRotation() != 0.0f || node->getParent()->getRotation() != 0.0f) continue;
            EXPECT_TRUE(inside(worldRect(node), screen))
                << file << ": " << node->getName() << " is cut by the screen's edge";
        }
    }
}

// A sale flies the sold alien's picture at its level's size to the top of the level bar's box and
// then down to the bar's fill point; the biggest picture must stay whole on the screen all along.
TEST_P(SceneFilesTest, SaleFlightEndsWhollyOnTheScreen) {
    engine::RefPtr<engine::Node> root(engine::SceneLoader::createNode("studio/Main_2.csb"));
    ASSERT_NE(root.get(), nullptr);
    engine::Node* box = StudioUiExporter::GetNodeByName(root.get(), "LevelBarBox");
    ASSERT_NE(box, nullptr);
    // How far the inked pixels of any alien picture reach from its centre (the frames have
    // transparent margins).
    float reachX = 0, reachY = 0;
    for (int picture = 1; picture <= 40; ++picture) {
        char name[32];
        std::snprintf(name, sizeof name, "Character_%02d.png", picture);
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        const engine::Image& atlas = frame->getTexture()->getImage();
        const engine::Rect r = frame->getRect();
        for (int y = 0; y < static_cast<int>(r.size.height); ++y)
            for (int x = 0; x < static_cast<int>(r.size.width); ++x)
                if (atlas.getPixel(static_cast<int>(r.origin.x) + x, static_cast<int>(r.origin.y) + y).a > 24) {
                    reachX = std::max(reachX, std::abs(x + 0.5f - r.size.width / 2));
                    reachY = std::max(reachY, std::abs(y + 0.5f - r.size.height / 2));
                }
    }
    ASSERT_GT(reachX, 0);
    constexpr float kLevel5Scale = 1.6f;
    const engine::Rect screen(0, 0, 720, 1280);
    for (float percent : {0.0f, 50.0f, 100.0f}) {
        const engine::Vec2 at = box->getPosition() + engine::Vec2(0, percent * 0.01f * box->getContentSize().height);
        const engine::Rect picture(at.x - reachX * kLevel5Scale, at.y - reachY * kLevel5Scale,
                                   2 * reachX * kLevel5Scale, 2 * reachY * kLevel5Scale);
        EXPECT_TRUE(inside(picture, screen))
            << "a level-5 picture at " << percent << "% of the bar is cut by the screen, " << picture.getMinX()
            << " .. " << picture.getMaxX();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SceneFilesTest, ::testing::Values(0, 1, 2));

// The loading screen shows before any language atlas is loaded.
TEST(LoadingSceneFile, NeedsOnlyTheStartUpAtlases) {
    testing_support::RenderAssets assets;
    engine::FileUtils::getInstance().addSearchPath(kAssets + "/");
    for (const char* atlas :
         {"image/character.plist", "image/character2.plist", "image/shared.plist", "image/loading.plist"})
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    testing_support::LogCapture log;
    engine::RefPtr<engine::Node> root(engine::SceneLoader::createNode("studio/Loading.csb"));
    ASSERT_NE(root.get(), nullptr);
    for (const std::string& line : log.lines()) ADD_FAILURE() << "loader: " << line;
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace
