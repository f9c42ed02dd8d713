/*
 * Loads scene files and checks the node trees and timelines that SceneLoader builds from them. A
 * large fixture file covers the node kinds with their fields, its animation and its touch
 * handling; short JSON texts cover damaged nodes, files that hold no scene, and nodes meant for
 * one way of tilting. The pictures, font and named frames a scene refers to must exist before it
 * is loaded, so SetUp makes them first. Log capture is part of the checks, because damaged input
 * is expected to be reported and still give a usable node.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/RefPtr.h"
#include "engine/events/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextBMFont.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderAssets.h"
#include "tests/support/UiFrames.h"

namespace {

using engine::Node;
using engine::SceneLoader;
using engine::Size;
using engine::Vec2;
namespace ui = engine::ui;

// The macro is a string literal that the compiler joins with the rest, so this file is read from
// the fixture folder and not from the assets written in SetUp.
const std::string kEveryKind = ORBLING_FIXTURE_DIR "/ui/every_kind.csb";

// A bitmap font with a single glyph, character 49, which is the digit 1. Its advance of 9 makes
// text widths easy to foresee, and texts meant to be measured have to consist of ones.
const char* const kDigits =
    "common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=1\n"
    "page id=0 file=\"digits.png\"\n"
    "char id=49 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9 page=0\n";

// Finds a direct child by name and checks its kind. A missing child fails both expectations, since
// dynamic_cast turns null into null, and null is returned. Classes derived from T pass as well, so
// child<Node> checks little more than the name.
template <typename T>
T* child(Node* parent, const std::string& name) {
    Node* node = parent->getChildByName(name);
    EXPECT_NE(node, nullptr) << name;
    T* typed = dynamic_cast<T*>(node);
    EXPECT_NE(typed, nullptr) << name << " has the wrong kind";
    return typed;
}

class SceneLoaderTest : public testing_support::EngineFixture {
protected:
    // The base class goes first, as the running scene and the frames rely on the engine it
    // prepares. Pictures have different sizes (8 x 6, 20 x 10, 10 x 10, 60 x 30, 200 x 10), so a
    // node's size tells which one it took.
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene();
        assets_.writeImage("plant/p.png", engine::Image(8, 6, engine::Color4B::WHITE));
        assets_.writeImage("fonts/digits.png", engine::Image(32, 32, engine::Color4B::WHITE));
        assets_.writeText("fonts/digits.fnt", kDigits);
        pic_ = testing_support::addFrame("pic.png", 20, 10);
        box_ = testing_support::addFrame("box.png", 10, 10);
        testing_support::addFrame("btn_n.png", 60, 30);
        testing_support::addFrame("btn_p.png", 60, 30);
        disabled_ = testing_support::addFrame("btn_d.png", 60, 30);
        testing_support::addFrame("bar.png", 200, 10);
    }

    // Loads a scene file given as text; the root is kept in the running scene.
    Node* loadText(const std::string& json) {
        // Parse errors are not looked at here, so the text passed in has to be valid JSON; damage
        // belongs in the values, not in the syntax.
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        Node* root = SceneLoader::createNodeFromJson(doc, "inline.csb");
        if (root) scene_->addChild(root);
        return root;
    }

    testing_support::RenderAssets assets_;
    engine::Scene* scene_ = nullptr;
    engine::SpriteFrame* pic_ = nullptr;
    engine::SpriteFrame* box_ = nullptr;
    engine::SpriteFrame* disabled_ = nullptr;
};

TEST_F(SceneLoaderTest, LoadsEveryKindWithItsFields) {
    // Capturing starts before the load, so a complaint about any node in the file is seen by the
    // check below.
    testing_support::LogCapture capture;
    Node* root = SceneLoader::createNode(kEveryKind);
    ASSERT_NE(root, nullptr);
    scene_->addChild(root);
    // Comparing with an empty list instead of counting makes a failure print the unexpected lines.
    EXPECT_EQ(capture.lines(), std::vector<std::string>{}) << "the fixture loads without complaint";
    EXPECT_EQ(root->getName(), "Root");

    auto* pic = child<engine::Sprite>(root, "Pic");
    EXPECT_EQ(pic->getSpriteFrame(), pic_);
    EXPECT_EQ(pic->getPosition(), Vec2(10, 20));
    EXPECT_EQ(pic->getAnchorPoint(), Vec2(0, 1));
    // The content size is that of the 20 x 10 frame; the scale of 2 by 3 leaves it alone. The two
    // factors differ so that swapped axes would show.
    EXPECT_EQ(pic->getContentSize(), Size(20, 10));
    EXPECT_FLOAT_EQ(pic->getScaleX(), 2);
    EXPECT_FLOAT_EQ(pic->getScaleY(), 3);
    EXPECT_FLOAT_EQ(pic->getRotation(), 30);
    EXPECT_EQ(pic->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(pic->getOpacity(), 128);
    EXPECT_EQ(pic->getTag(), 7);
    EXPECT_EQ(pic->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(pic->getGlobalZOrder(), 4);
    EXPECT_TRUE(pic->isFlippedX());
    EXPECT_FALSE(pic->isFlippedY());
    EXPECT_EQ(pic->getBlendMode(), engine::BlendMode::Additive);

    auto* fromFile = child<engine::Sprite>(root, "FromFile");
    // No size of a named frame matches 8 x 6; it comes from the picture file plant/p.png.
    EXPECT_EQ(fromFile->getContentSize(), Size(8, 6));
    EXPECT_FLOAT_EQ(fromFile->getScaleY(), 0.5f);
    auto* empty = child<engine::Sprite>(root, "EmptySlot");
    // A sprite without a picture is legal input: it is built with a null frame, and the log check
    // above has shown that nothing was reported for it.
    EXPECT_EQ(empty->getSpriteFrame(), nullptr);
    EXPECT_EQ(empty->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(empty->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* box = child<engine::Scale9Sprite>(root, "Box");
    EXPECT_EQ(box->getSpriteFrame(), box_);
    // The rectangle is the stretching middle of the 10 x 10 frame: 2 px remain at its left and 4
    // at its right. The size of 100 x 50 is the node's own and not the frame's.
    EXPECT_EQ(box->getCapInsets(), engine::Rect(2, 2, 4, 4));
    EXPECT_EQ(box->getContentSize(), Size(100, 50));
    EXPECT_EQ(box->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* clipper = child<engine::ClippingNode>(root, "Clipper");
    EXPECT_EQ(clipper->getAnchorPoint(), Vec2(0, 0));
    EXPECT_TRUE(clipper->isInverted());
    EXPECT_FLOAT_EQ(clipper->getAlphaThreshold(), 0.5f);
    // The stencil is built like a node of its own, with name and size, but reached through
    // getStencil; what it cuts out is looked up as a child of the clipper.
    ASSERT_NE(clipper->getStencil(), nullptr);
    EXPECT_EQ(clipper->getStencil()->getName(), "Stencil");
    EXPECT_EQ(clipper->getStencil()->getContentSize(), Size(30, 30));
    child<engine::Sprite>(clipper, "Clipped");

    auto* backdrop = child<ui::ImageView>(root, "Backdrop");
    EXPECT_TRUE(backdrop->isTouchEnabled());
    EXPECT_EQ(backdrop->getContentSize(), Size(720, 1280));
    EXPECT_EQ(backdrop->getFrame(), pic_);
    // No frame has run since the load, so the children must already stand in drawing order when
    // the tree is handed over.
    EXPECT_EQ(root->getChildren().front(), backdrop) << "z-order -1 draws first";
    EXPECT_EQ(root->getChildren().back(), pic) << "z-order 2 draws last";
    auto* nine = child<ui::ImageView>(root, "Nine");
    EXPECT_TRUE(nine->isScale9Enabled());
    EXPECT_EQ(nine->getCapInsets(), engine::Rect(1, 1, 8, 8));
    EXPECT_TRUE(nine->isFlippedY());
    EXPECT_FALSE(nine->isTouchEnabled());
    EXPECT_EQ(child<ui::ImageView>(root, "Photo")->getContentSize(), Size(8, 6));

    auto* ok = child<ui::Button>(root, "OkBtn");
    EXPECT_TRUE(ok->isTouchEnabled());
    // Bright and touch enabled are separate: this button shows its disabled picture and still
    // takes touches, which the click test further down relies on.
    EXPECT_FALSE(ok->isBright());
    EXPECT_EQ(ok->getShownFrame(), disabled_);
    EXPECT_FLOAT_EQ(ok->getPressedScale(), 1.1f);
    EXPECT_EQ(ok->getContentSize(), Size(60, 30));
    EXPECT_EQ(ok->getAnchorPoint(), Vec2(0.5f, 0.5f));
    auto* off = child<ui::Button>(root, "OffBtn");
    EXPECT_FALSE(off->isEnabled());
    EXPECT_FALSE(off->isTouchEnabled());
    EXPECT_FALSE(off->isSwallowTouches());

    auto* coins = child<ui::TextBMFont>(root, "CoinLable");
    EXPECT_EQ(coins->getString(), "11");
    EXPECT_NE(coins->getLabel(), nullptr);
    EXPECT_GT(coins->getContentSize().width, 0);
    // Within its maximum width the text keeps its size; a longer one shrinks evenly to fit.
    const Size fits = coins->getContentSize();
    EXPECT_FLOAT_EQ(coins->getFitScale(), 1.0f);
    coins->setString("11111111");
    // Eight ones with an advance of 9 want about 72 units, twice the 36 allowed, so the text
    // shrinks to roughly half. The height has to follow by the same factor.
    EXPECT_FLOAT_EQ(coins->getContentSize().width, 36.0f);
    EXPECT_FLOAT_EQ(coins->getContentSize().height, fits.height * coins->getFitScale());
    EXPECT_LT(coins->getFitScale(), 1.0f);

    auto* bar = child<ui::LoadingBar>(root, "LevelBar");
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    // RIGHT is not what a bad direction falls back to (that is LEFT), so this value can only have
    // come from the file.
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getContentSize(), Size(200, 10));

    auto* pager = child<ui::PageView>(root, "Pager");
    // An ASSERT, because the pages are indexed below. Page 1 as the current one likewise differs
    // from the fallback of 0.
    ASSERT_EQ(pager->getPageCount(), 2u);
    EXPECT_EQ(pager->getCurrentPageIndex(), 1);
    EXPECT_EQ(pager->getAnchorPoint(), Vec2(0, 0));
    child<ui::Button>(pager->getPages()[0], "Item1Btn");
    EXPECT_NE(dynamic_cast<ui::Layout*>(pager->getPages()[1]), nullptr) << "Panel is a Layout";

    auto* panel = child<ui::Layout>(root, "Panel");
    EXPECT_TRUE(panel->isBackgroundColorEnabled());
    EXPECT_EQ(panel->getBackgroundColor(), engine::Color3B(0, 0, 0));
    // The opacity of the background colour is a value of its own, apart from the opacity of the
    // node.
    EXPECT_EQ(panel->getBackgroundColorOpacity(), 150);
    EXPECT_EQ(panel->getBackgroundImage(), box_);
    EXPECT_TRUE(panel->isBackgroundImageScale9Enabled());
    EXPECT_EQ(panel->getBackgroundImageCapInsets(), engine::Rect(2, 2, 6, 6));
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_TRUE(panel->isTouchEnabled());

    auto* hidden = child<Node>(root, "Hidden");
    // An invisible node is still built with its children; the timeline test shows it later and
    // moves the child Inner.
    EXPECT_FALSE(hidden->isVisible());
    child<Node>(hidden, "Inner");
}

TEST_F(SceneLoaderTest, TheTimelineOfTheSameFileAnimatesTheTree) {
    Node* root = SceneLoader::createNode(kEveryKind);
    scene_->addChild(root);
    // The test holds its own reference, so the timeline stays valid whatever the node does with
    // it.
    engine::RefPtr<engine::Timeline> timeline = SceneLoader::createTimeline(kEveryKind);
    ASSERT_TRUE(timeline);
    std::vector<std::string> events;
    // Set before the first frame runs, so that no event of the animation can be missed.
    timeline->setFrameEventCallFunc([&events](engine::EventFrame* frame) { events.push_back(frame->getEvent()); });
    root->runAction(timeline.get());
    timeline->play("Show", false);
    Node* hidden = root->getChildByName("Hidden");
    auto* pic = static_cast<engine::Sprite*>(root->getChildByName("Pic"));
    // Stops one frame short of the change: Hidden appears on frame 15, and checking on both sides
    // of it catches a timeline that runs a frame early or late.
    frames(14, 1.0f / 60);
    EXPECT_FALSE(hidden->isVisible());
    frames(1, 1.0f / 60);
    EXPECT_TRUE(hidden->isVisible());
    frames(5, 1.0f / 60);
    // Frame 20 in total: the timeline has swapped the picture that the loader gave to the sprite.
    EXPECT_EQ(pic->getSpriteFrame(), box_);
    frames(10, 1.0f / 60);
    // Frame 30, half a second in, is the end of "Show". The event list must hold exactly one
    // entry, so an event fired twice would fail too.
    EXPECT_EQ(hidden->getChildByName("Inner")->getPosition(), Vec2(60, -30));
    EXPECT_EQ(events, std::vector<std::string>{"ShowFinish"});
}

TEST_F(SceneLoaderTest, LoadedButtonsAreClickedAndTheBackdropSwallowsTheRest) {
    Node* root = SceneLoader::createNode(kEveryKind);
    scene_->addChild(root);
    int clicks = 0;
    auto* ok = static_cast<ui::Button*>(root->getChildByName("OkBtn"));
    ok->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    std::vector<int> backdrop;
    // The backdrop has z-order -1 and lies beneath the button, so it hears of a touch only when
    // the button has not swallowed it.
    static_cast<ui::Widget*>(root->getChildByName("Backdrop"))
        ->addTouchEventListener(
            [&backdrop](engine::Ref*, ui::Widget::TouchEventType kind) { backdrop.push_back(static_cast<int>(kind)); });
    // One touch with id 0 goes down and up at the same point, with no move between and no frame
    // run in the meantime.
    auto tap = [this](Vec2 at) {
        director()->getEventDispatcher()->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 0, at);
        director()->getEventDispatcher()->dispatchTouch(engine::EventTouch::EventCode::ENDED, 0, at);
    };
    tap({360, 100});  // the button's centre
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(backdrop.empty()) << "the button swallowed the touch";
    tap({600, 1000});
    EXPECT_EQ(clicks, 1);
    // Two calls for one tap: 0 answers BEGAN and 2 answers ENDED. The first tap left nothing here.
    EXPECT_EQ(backdrop, (std::vector<int>{0, 2}));
}

TEST_F(SceneLoaderTest, DamagedNodesAreLoggedAndGetSafeValues) {
    // The line count is exact: too few lines hide damage, too many flood the log. Cases without a
    // version log just their own damage, so a missing version is accepted, while version 2 is
    // reported once and loaded all the same.
    struct Case {
        const char* what;
        std::string json;
        std::size_t logLines;
        std::function<void(Node*)> check;
    } cases[] = {
        {"unknown kind keeps its children", R"({"root": {"kind": "Gizmo", "name": "G", "position": [3, 4],
            "children": [{"kind": "Node", "name": "C"}]}})",
         1,
         [](Node* root) {
             // A kind the loader does not know becomes a node that is no widget, yet its common
             // fields and its children are still read.
             EXPECT_EQ(dynamic_cast<ui::Widget*>(root), nullptr);
             EXPECT_EQ(root->getPosition(), Vec2(3, 4));
             EXPECT_NE(root->getChildByName("C"), nullptr);
         }},
        {"missing kind", R"({"root": {"name": "N"}})", 1, [](Node* root) { EXPECT_EQ(root->getName(), "N"); }},
        {"fields of the wrong type or range", R"({"root": {"kind": "Sprite", "position": "left", "scale": [1],
            "opacity": 300, "color": [1, 2], "visible": 1, "tag": 2.5, "size": [-1, 3], "rotation": null}})",
         8,
         [](Node* root) {
             // Eight damaged fields give eight lines: position, scale, opacity, colour, visible,
             // tag, size and rotation. One bad field does not stop the next from being read, and
             // the node ends up with the values below.
             EXPECT_EQ(root->getPosition(), Vec2(0, 0));
             EXPECT_FLOAT_EQ(root->getScaleX(), 1);
             EXPECT_EQ(root->getOpacity(), 255);
             EXPECT_EQ(root->getColor(), engine::Color3B::WHITE);
             EXPECT_TRUE(root->isVisible());
             EXPECT_EQ(root->getTag(), Node::INVALID_TAG);
             EXPECT_FLOAT_EQ(root->getRotation(), 0);
         }},
        {"children that are not objects",
         R"({"root": {"kind": "Node", "children": [5, {"kind": "Node", "name": "ok"}]}})", 1,
         [](Node* root) { EXPECT_EQ(root->getChildrenCount(), 1u); }},
        {"children not a list", R"({"root": {"kind": "Node", "children": {}}})", 1,
         [](Node* root) { EXPECT_EQ(root->getChildrenCount(), 0u); }},
        {"a later version", R"({"version": 2, "root": {"kind": "Node", "name": "V"}})", 1,
         [](Node* root) { EXPECT_EQ(root->getName(), "V"); }},
        {"a frame no atlas holds", R"({"root": {"kind": "Sprite", "frame": "missing.png", "position": [1, 1]}})", 1,
         [](Node* root) {
             // The cast is sound because a missing frame does not change the kind: the sprite is
             // built without a picture, and the fields after it still apply.
             EXPECT_EQ(static_cast<engine::Sprite*>(root)->getSpriteFrame(), nullptr);
             EXPECT_EQ(root->getPosition(), Vec2(1, 1));
         }},
        {"a bar with bad settings", R"({"root": {"kind": "LoadingBar", "direction": "up", "percent": 300}})", 1,
         [](Node* root) {
             auto* bar = static_cast<ui::LoadingBar*>(root);
             // Two bad settings but one expected line, so one of them is put right silently. A
             // percent of 300 ends at the upper limit of 100, and the unknown direction becomes
             // LEFT.
             EXPECT_FLOAT_EQ(bar->getPercent(), 100);
             EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::LEFT);
         }},
        {"a page that is not there",
         R"({"root": {"kind": "PageView", "currentPage": 3, "children": [{"kind": "Layout"}]}})", 1,
         [](Node* root) { EXPECT_EQ(static_cast<ui::PageView*>(root)->getCurrentPageIndex(), 0); }},
        {"a font that cannot be loaded", R"({"root": {"kind": "TextBMFont", "font": "fonts/none.fnt", "text": "7"}})",
         1,
         [](Node* root) {
             auto* text = static_cast<ui::TextBMFont*>(root);
             // The text survives without a font; only the label that would draw it is absent.
             EXPECT_EQ(text->getString(), "7");
             EXPECT_EQ(text->getLabel(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, opened before the load, keeps one case's lines out of the next
        // count.
        testing_support::LogCapture capture;
        Node* root = loadText(c.json);
        ASSERT_NE(root, nullptr) << c.what;
        // Counted before the check and the extra frame, so that lines logged by those do not
        // matter.
        EXPECT_EQ(capture.lines().size(), c.logLines) << c.what;
        c.check(root);
        frames(1, 1.0f / 60);  // drawing-free frame: nothing trips over the node later
    }
}

TEST_F(SceneLoaderTest, FilesThatAreNotSceneFilesGiveNull) {
    // The damage sits one level deeper from file to file: text that breaks off, a list at the top,
    // an object without a root, a root that is no object. The last file is valid and serves the
    // check after the loop.
    assets_.writeText("studio/bad.csb", "{ \"root\": ");
    assets_.writeText("studio/list.csb", "[1, 2]");
    assets_.writeText("studio/noroot.csb", "{\"version\": 1}");
    assets_.writeText("studio/rootstring.csb", "{\"root\": \"Node\"}");
    assets_.writeText("studio/bare.csb", "{\"root\": {\"kind\": \"Node\"}}");
    for (const char* file :
         {"studio/missing.csb", "studio/bad.csb", "studio/list.csb", "studio/noroot.csb", "studio/rootstring.csb"}) {
        testing_support::LogCapture capture;
        EXPECT_EQ(SceneLoader::createNode(file), nullptr) << file;
        EXPECT_EQ(SceneLoader::createTimeline(file), nullptr) << file;
        // Two calls, two lines. It is an ASSERT because the first line is read next, and that one
        // has to name the file.
        ASSERT_EQ(capture.lines().size(), 2u) << file;
        EXPECT_NE(capture.lines()[0].find(file), std::string::npos) << capture.lines()[0];
    }
    // A valid scene without an animation is not an error: it gives an empty timeline of length 0,
    // where the files above gave null.
    engine::Timeline* none = SceneLoader::createTimeline("studio/bare.csb");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getDuration(), 0);
}

}  // namespace

// A node marked for one way of tilting is built only where the player tilts that way.
TEST_F(SceneLoaderTest, NodesMarkedForAWayOfTiltingAreBuiltOnlyThere) {
    assets_.writeText("studio/tilt.csb", R"({"root": {"kind": "Node", "children": [
        {"kind": "Node", "name": "Both"},
        {"kind": "Node", "name": "Phone", "tiltBy": "sensor"},
        {"kind": "Node", "name": "Keys", "tiltBy": "keys"}]}})");
    for (bool byKeys : {false, true}) {
        // Set before the load, since the choice is made while the tree is built; a tree already
        // loaded is not what this test changes.
        engine::Device::setTiltByKeys(byKeys);
        // This root is not added to a scene, so the RefPtr is what keeps it for the checks.
        engine::RefPtr<Node> root(engine::SceneLoader::createNode("studio/tilt.csb"));
        ASSERT_NE(root.get(), nullptr);
        EXPECT_NE(root->getChildByName("Both"), nullptr);
        // Compares presence with the mode, so one line demands the node in one pass and its
        // absence in the other.
        EXPECT_EQ(root->getChildByName("Phone") != nullptr, !byKeys);
        EXPECT_EQ(root->getChildByName("Keys") != nullptr, byKeys);
    }
    // The setting belongs to the device and not to the fixture, so it is put back for the tests
    // that follow.
    engine::Device::setTiltByKeys(false);
}
