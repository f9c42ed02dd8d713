/*
 * Checks how JSON layouts become node trees and how the animations attached to them behave over
 * time. The fixture first writes fonts and registers sprite frames, since layouts refer to them by
 * name. A layout given as text is then written to a file, built by the exporter and added to the
 * running scene. Animations advance only as frames() is called, so values are sampled at chosen
 * times. Two tests skip the tree and read animation data straight into an ImageViewNode. The
 * exporter lives for a whole test, and what it remembers from one node can show in a later one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/actions/MoveTo.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextAtlas.h"
#include "game/ui/StudioUiExporter.h"
#include "game/ui/UiHelpers.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderAssets.h"
#include "tests/support/UiFrames.h"

namespace {

using engine::Node;
using engine::Vec2;

// A bitmap font with a single glyph, character code 49, which is the digit 1. Its 32 x 32 page
// matches the digits.png image written in SetUp. A text such as "11" finds its glyphs here.
const char* const kDigits =
    "common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=1\n"
    "page id=0 file=\"digits.png\"\n"
    "char id=49 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9 page=0\n";

// Children are attached in list order, and that order decides which of several equal names a
// depth-first search meets first.
Node* named(const std::string& name, std::vector<Node*> children = {}) {
    Node* node = Node::create();
    node->setName(name);
    for (Node* child : children) node->addChild(child);
    return node;
}

class StudioUiExporterTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene();
        assets_.writeImage("fonts/digits.png", engine::Image(32, 32, engine::Color4B::WHITE));
        assets_.writeText("fonts/digits.fnt", kDigits);
        assets_.writeImage("fonts/map.png", engine::Image(40, 8, engine::Color4B::WHITE));
        // These 20 x 10 units return below as the content size of the background sprite.
        testing_support::addFrame("pic.png", 20, 10);
        testing_support::addFrame("box.png", 10, 10);
        testing_support::addFrame("btn_n.png", 60, 30);
    }

    // Builds a layout given as text and puts it in the running scene.
    Node* layout(const std::string& json) {
        assets_.writeText("layout.json", json);
        Node* root = exporter_.CreateMyLayout("layout.json", false);
        // A failed build is passed on as null, so tests of bad files can use this helper too.
        if (root) scene_->addChild(root);
        return root;
    }
    // A one-node layout: an ImageView with the given members under a plain root.
    Node* picture(const std::string& members) {
        // The given members are pasted in after a comma, so they must be non-empty and must not
        // end with a comma of their own, or the text is no longer valid JSON.
        Node* root = layout(R"({"root": {"name": "r", "classname": "ScrollView", "children": [
            {"name": "p", "classname": "ImageView", "sprite": "pic.png", )" +
                            members + "}]}}");
        return root ? root->getChildByName("p") : nullptr;
    }

    testing_support::RenderAssets assets_;
    StudioUiExporter exporter_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(StudioUiExporterTest, GetNodeByNameSearchesDepthFirstPreOrder) {
    // root ─┬─ a ─┬─ x ── twin (deep)
    //       │     └─ twin (first child's)
    //       └─ twin (second child)
    Node* deep = named("twin");
    Node* underFirst = named("twin");
    Node* second = named("twin");
    Node* a = named("a", {named("x", {deep}), underFirst});
    // This tree never joins the scene, so the reference held here is what keeps it alive.
    engine::RefPtr<Node> root = named("root", {a, second});
    struct Case {
        const char* name;
        Node* found;
    } cases[] = {
        {"root", root.get()}, {"a", a},
        {"twin", deep},  // pre-order: the first child's whole subtree comes before the second child
        {"Twin", nullptr},    {"absent", nullptr},
        {"", nullptr},
    };
    // Names must match exactly: "Twin" does not find "twin", and an empty name finds nothing
    // although the tree is not empty. The root itself is a candidate too.
    for (const Case& c : cases) EXPECT_EQ(StudioUiExporter::GetNodeByName(root.get(), c.name), c.found) << c.name;
    EXPECT_EQ(StudioUiExporter::GetNodeByName(nullptr, "root"), nullptr);
    // The argument is a plain name, not a path, so "a/x" is not split at the slash even though x
    // is a child of a.
    EXPECT_EQ(StudioUiExporter::GetNodeByName(root.get(), "a/x"), nullptr);
}

TEST_F(StudioUiExporterTest, BuildsEveryClassWithItsCommonProperties) {
    testing_support::LogCapture capture;
    Node* root = exporter_.CreateMyLayout(ORBLING_FIXTURE_DIR "/ui/layout.json", false);
    ASSERT_NE(root, nullptr);
    scene_->addChild(root);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_TRUE(capture.contains("Gadget"));

    auto* background = dynamic_cast<engine::Sprite*>(StudioUiExporter::GetNodeByName(root, "background"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), Vec2(100, 200));
    EXPECT_EQ(background->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Content size is measured before scaling, so it stays 20 x 10 although the sprite is scaled
    // by 2 and 3.
    EXPECT_EQ(background->getContentSize(), engine::Size(20, 10));
    EXPECT_EQ(background->getTag(), 4);
    EXPECT_FLOAT_EQ(background->getScaleX(), 2);
    EXPECT_FLOAT_EQ(background->getScaleY(), 3);
    EXPECT_FLOAT_EQ(background->getRotation(), 15);
    EXPECT_EQ(background->getOpacity(), 200);
    EXPECT_EQ(background->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_TRUE(background->isFlippedX());
    EXPECT_FALSE(background->isFlippedY()) << "only the literal true counts";
    EXPECT_EQ(background->getBlendMode(), engine::BlendMode::Additive);
    EXPECT_EQ(background->getLocalZOrder(), 3);

    auto* frame = dynamic_cast<engine::Scale9Sprite*>(StudioUiExporter::GetNodeByName(root, "frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getCapInsets(), engine::Rect(2, 3, 4, 5));
    EXPECT_EQ(frame->getContentSize(), engine::Size(60, 40));
    EXPECT_FALSE(frame->isVisible());
    // A full second passes before the check, so an animation that had been attached would have had
    // time to turn the picture.
    frames(2, 0.5f);
    EXPECT_FLOAT_EQ(frame->getRotation(), 0) << "a nine-slice picture has no animations";

    Node* ok = StudioUiExporter::GetNodeByName(root, "okBtn");
    ASSERT_NE(dynamic_cast<engine::Sprite*>(ok), nullptr);
    // The caption is a child of the button's sprite. The count is asserted first because the next
    // line takes element 0, which must exist.
    ASSERT_EQ(ok->getChildrenCount(), 1u);
    auto* caption = dynamic_cast<engine::Label*>(ok->getChildren()[0]);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "OK");
    EXPECT_EQ(StudioUiExporter::GetNodeByName(root, "plainBtn")->getChildrenCount(), 0u) << "font type 0: no caption";

    auto* coins = dynamic_cast<engine::Label*>(StudioUiExporter::GetNodeByName(root, "coins"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), "11");
    EXPECT_EQ(coins->getBMFontFilePath(), "fonts/digits.fnt");

    auto* digits = dynamic_cast<engine::ui::TextAtlas*>(StudioUiExporter::GetNodeByName(root, "digits"));
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "") << "the text of a text atlas is read but not shown";
    // The atlas starts empty but is usable: text set after the build is kept.
    digits->setString("12");
    EXPECT_EQ(digits->getString(), "12");

    Node* group = StudioUiExporter::GetNodeByName(root, "group");
    ASSERT_NE(group, nullptr);
    // Comparing typeid demands exactly Node. A dynamic_cast would also accept a sprite, since that
    // derives from Node.
    EXPECT_EQ(typeid(*group), typeid(Node)) << "a one-letter picture";
    EXPECT_NE(dynamic_cast<engine::Scale9Sprite*>(StudioUiExporter::GetNodeByName(root, "boxed")), nullptr);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(StudioUiExporter::GetNodeByName(root, "skin")), nullptr);
    EXPECT_EQ(StudioUiExporter::GetNodeByName(root, "mystery"), nullptr);
    EXPECT_EQ(StudioUiExporter::GetNodeByName(root, "orphan"), nullptr) << "built but never attached";
}

TEST_F(StudioUiExporterTest, LayoutChildrenAreClampedIntoTheVisibleArea) {
    Node* root = exporter_.CreateMyLayout(ORBLING_FIXTURE_DIR "/ui/layout.json", false);
    ASSERT_NE(root, nullptr);
    // The result lies on the left and top limits of the 720 x 1280 visible area, whose middle
    // CenterUI uses as (360, 640).
    EXPECT_EQ(StudioUiExporter::GetNodeByName(root, "far")->getPosition(), Vec2(0, 1280));
    // The root is a Layout too: its children were clamped as well, inside the range here.
    EXPECT_EQ(StudioUiExporter::GetNodeByName(root, "background")->getPosition(), Vec2(100, 200));
}

// A "scale" member wins over the two axis members, so "both" gets 2 and not 5 and 6. The order of
// the siblings matters: "inherits" takes 3 and 4 from "axes" just before it, and moving it would
// change its expected values. Naming just one axis is enough to end the inheritance, so "xOnly"
// does not keep the 4 for y. The Button at the end does not take over the 7 either.
TEST_F(StudioUiExporterTest, ScaleMembersFollowTheirPrecedence) {
    Node* root = layout(R"({"root": {"name": "r", "classname": "ScrollView", "children": [
        {"name": "both", "classname": "ImageView", "sprite": "pic.png", "scale": 2, "scaleX": 5, "scaleY": 6},
        {"name": "zero", "classname": "ImageView", "sprite": "pic.png", "scale": 0},
        {"name": "axes", "classname": "ImageView", "sprite": "pic.png", "scaleX": 3, "scaleY": 4},
        {"name": "inherits", "classname": "ImageView", "sprite": "pic.png"},
        {"name": "xOnly", "classname": "ImageView", "sprite": "pic.png", "scaleX": 7},
        {"name": "otherClass", "classname": "Button", "sprite": "btn_n.png"}
    ]}})");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* name;
        float sx, sy;
    } cases[] = {
        {"both", 2, 2},       {"zero", 1, 1},
        {"axes", 3, 4},       {"inherits", 3, 4},  // the scratch record keeps what the previous ImageView left
        {"xOnly", 7, 1},                           // "scaleY" is read as 0, which shows as 1
        {"otherClass", 1, 1},
    };
    for (const Case& c : cases) {
        Node* node = root->getChildByName(c.name);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_FLOAT_EQ(node->getScaleX(), c.sx) << c.name;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.sy) << c.name;
    }
}

// Each leg lasts one second. The first pass starts from the laid-out position (0, 0) and heads for
// the second point, so x is 10 after half a second and 20 after one. At 2 s it reaches (30, 30)
// and jumps to the first point; a quarter of a second later it is at 10 + 10 * 0.25 = 12.5. The
// points lie on the diagonal, so one expected number serves for x and y.
TEST_F(StudioUiExporterTest, PathAnimationMovesThroughThePointsAndJumpsBack) {
    Node* p = picture(R"("posX": 0, "posY": 0, "aniPosSize": 3, "aniPosData": "10,10;20,20;30,30")");
    ASSERT_NE(p, nullptr);
    struct Step {
        float seconds;
        float x;
    } steps[] = {
        {0.5f, 10},    {0.5f, 20}, {0.5f, 25}, {0.25f, 27.5f},  // to (20, 20), then towards (30, 30)
        {0.5f, 12.5f},                                          // jumped to (10, 10), heading for (20, 20)
        {0.75f, 20},   {0.5f, 25},
    };
    float t = 0;
    for (const Step& step : steps) {
        frames(1, step.seconds);
        t += step.seconds;
        EXPECT_NEAR(p->getPositionX(), step.x, 1e-3) << "t = " << t;
        EXPECT_NEAR(p->getPositionY(), step.x, 1e-3) << "t = " << t;
    }
}

// A pulse has two halves of 0.5 s, one towards the factor and one back to 1. Factor 0.5 heads for
// the factor first and is at 0.75 after a quarter of a second. Factor 1.5 spends the first half
// going to 1, where it already is, and moves only in the second. The 9 that follows the factor in
// the data never shows in the sampled values.
TEST_F(StudioUiExporterTest, ScalePulseStartsWithTheStepThatChangesTheSizeWhenItShrinks) {
    struct Case {
        const char* factor;
        float at[5];
    } cases[] = {
        {"0.5", {0.75f, 0.5f, 0.75f, 1.0f, 0.75f}},  // shrinks first, grows back
        {"1.5", {1.0f, 1.0f, 1.25f, 1.5f, 1.25f}},   // holds half a second, then grows
    };
    for (const Case& c : cases) {
        Node* p = picture(std::string(R"("aniScaleSize": 1, "aniScaleData": ")") + c.factor + R"(;9")");
        ASSERT_NE(p, nullptr);
        for (float expected : c.at) {
            frames(1, 0.25f);
            EXPECT_NEAR(p->getScaleX(), expected, 1e-3) << c.factor;
            EXPECT_NEAR(p->getScaleY(), expected, 1e-3) << c.factor;
        }
        // Removing the whole layout, not just the picture, leaves the scene clear for the next
        // case.
        p->getParent()->removeFromParent();
    }
}

// Opacity takes half a second to go from 255 to 55 and another half to return; the second list
// value, 300, plays no part. When 300 is the first value, the opacity is left at 100. Turning adds
// 30 degrees per half second once the delay is over.
TEST_F(StudioUiExporterTest, OpacityPulseTurningAndDelay) {
    Node* fading = picture(R"("opacity": 255, "aniTranspSize": 1, "aniTranspData": "55;300")");
    frames(2, 0.25f);
    EXPECT_EQ(fading->getOpacity(), 55);
    frames(2, 0.25f);
    EXPECT_EQ(fading->getOpacity(), 255);
    fading->getParent()->removeFromParent();

    Node* outOfRange = picture(R"("opacity": 100, "aniTranspSize": 1, "aniTranspData": "300")");
    frames(2, 0.25f);
    EXPECT_EQ(outOfRange->getOpacity(), 100);
    outOfRange->getParent()->removeFromParent();

    Node* turning = picture(R"("aniRotationData": 30, "aniDelayData": 0.5)");
    frames(2, 0.25f);
    EXPECT_FLOAT_EQ(turning->getRotation(), 0) << "still waiting";
    frames(2, 0.25f);
    EXPECT_NEAR(turning->getRotation(), 30, 1e-3);
    // One more second adds 60 degrees, which shows that the delay comes once: waiting again before
    // each turn would give only 60 in total.
    frames(4, 0.25f);
    EXPECT_NEAR(turning->getRotation(), 90, 1e-3);
}

// The padding puts the last readable value exactly at the limit. 255 points of four characters
// fill 1020, and "2,2" takes 1021 to 1023, giving 256 points. For the single values, 511 pairs
// fill 1022 and the 8 is character 1023, giving 512. The size members are 1 throughout, so they do
// not limit how many entries are read.
TEST_F(StudioUiExporterTest, AnimationDataIsReadUpTo1023Characters) {
    std::string points;
    while (points.size() < 1020) points += "1,1;";
    points += "2,2;9,9";  // "2,2" ends at character 1023; "9,9" lies beyond
    std::string values;
    while (values.size() < 1022) values += "7;";
    values += "8;9";
    std::string json = R"({"aniPosSize": 1, "aniPosData": ")" + points +
                       R"(", "aniTranspSize": 1, "aniTranspData": ")" + values +
                       R"(", "aniScaleSize": 1, "aniScaleData": ")" + values + R"("})";
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ImageViewNode node;
    // The parsed document itself stands in for the node's JSON object, so no layout or scene is
    // involved.
    exporter_.FillMyNodeAniData(&node, doc);
    ASSERT_EQ(node.aniPosList.size(), 256u);
    EXPECT_EQ(node.aniPosList.back(), Vec2(2, 2));
    ASSERT_EQ(node.aniTranspList.size(), 512u);
    EXPECT_EQ(node.aniTranspList.back(), 8);
    ASSERT_EQ(node.aniScaleList.size(), 512u);
    EXPECT_FLOAT_EQ(node.aniScaleList.back(), 8);

    // The node's lists must come back empty, or the next picture read into the same record would
    // inherit these entries.
    exporter_.clearTmpData(&node);
    EXPECT_TRUE(node.aniPosList.empty() && node.aniTranspList.empty() && node.aniScaleList.empty());
}

// A space after the comma is accepted, as in "7, 8", but one before it is not, as in "4 ,5". A
// "nan" coordinate is refused. A number too large for an int is kept as INT32_MAX rather than
// dropped, and -4 stays as well, so reading applies no opacity range.
TEST_F(StudioUiExporterTest, AnimationTokensThatDoNotParseAreSkipped) {
    rapidjson::Document doc;
    doc.Parse(R"({"aniPosSize": 1, "aniPosData": "1,2;;x,3;4 ,5;6,nan;7, 8", "aniTranspSize": 1,
                  "aniTranspData": "a;99999999999;-4", "aniScaleData": "3"})");
    ImageViewNode node;
    testing_support::LogCapture capture;
    exporter_.FillMyNodeAniData(&node, doc);
    EXPECT_EQ(node.aniPosList, (std::vector<Vec2>{{1, 2}, {7, 8}}));
    EXPECT_EQ(node.aniTranspList, (std::vector<int>{INT32_MAX, -4}));
    EXPECT_TRUE(node.aniScaleList.empty()) << "no \"aniScaleSize\"";
    // Four non-empty tokens fail to parse: "x,3", "4 ,5", "6,nan" and "a". The empty one between
    // two semicolons would make a fifth.
    EXPECT_EQ(capture.lines().size(), 4u);
}

// Each kind of bad file must give both a null root and at least one log line. The capture is
// created inside the loop so that a line from one case cannot satisfy the next.
TEST_F(StudioUiExporterTest, FilesThatCannotBeLaidOutGiveNull) {
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"not JSON", "{\"root\": "},
        {"no root", R"({"name": "r"})"},
        {"root without name", R"({"root": {"classname": "ScrollView"}})"},
        {"root not an object", R"({"root": 3})"},
        {"root of an unknown class", R"({"root": {"name": "r", "classname": "Gadget"}})"},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture capture;
        EXPECT_EQ(layout(c.text), nullptr) << c.what;
        EXPECT_FALSE(capture.lines().empty()) << c.what;
    }
    testing_support::LogCapture capture;
    EXPECT_EQ(exporter_.CreateMyLayout("nowhere.json", false), nullptr);
    EXPECT_TRUE(capture.contains("nowhere.json"));
}

// One bad member does not stop the build; the picture still appears. Text in "posX" leaves 0, an
// opacity of 300 ends as 255, and a green of -1 ends as 0 while red and blue stay at 255.
TEST_F(StudioUiExporterTest, MembersOfTheWrongTypeReadAsMissing) {
    testing_support::LogCapture capture;
    Node* p = picture(R"("posX": "ten", "tag": "x", "opacity": 300, "colorG": -1, "isVisible": true, "name2": 1)");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getPositionX(), 0);
    EXPECT_EQ(p->getOpacity(), 255);
    EXPECT_EQ(p->getColor(), engine::Color3B(255, 0, 255));
    EXPECT_TRUE(p->isVisible());
    // The exact count catches a lost report as well as a repeated one.
    EXPECT_EQ(capture.lines().size(), 5u);
}

TEST_F(StudioUiExporterTest, CenterUIMovesTheBackgroundsParentToTheMiddle) {
    Node* root = named("root");
    Node* holder = named("holder");
    holder->setPosition(10, 20);
    Node* background = named("background");
    background->setContentSize({100, 200});
    background->setPosition(30, 40);
    holder->addChild(background);
    root->addChild(holder);
    scene_->addChild(root);
    // The node that moves is the background's parent, not the background or the root. The box has
    // its middle at (80, 140), so the holder shifts by (280, 500), added to its old (10, 20): it
    // ends at (290, 520).
    exporter_.CenterUI(root);
    // The box (30, 40)-(130, 240) in the holder's space is centred on (360, 640).
    EXPECT_EQ(holder->getPosition(), Vec2(10 + 360 - 80, 20 + 640 - 140));
    EXPECT_EQ(root->getPosition(), Vec2(0, 0));

    // Without a node named "background" there is nothing to centre on, and the tree stays where it
    // was.
    Node* plain = named("plain", {named("child")});
    exporter_.CenterUI(plain);
    EXPECT_EQ(plain->getChildren()[0]->getPosition(), Vec2(0, 0));
}

TEST_F(StudioUiExporterTest, CreateMyLayoutCentresWhenAsked) {
    assets_.writeText("centred.json", R"({"root": {"name": "r", "classname": "ScrollView", "children": [
        {"name": "background", "classname": "ImageView", "sprite": "pic.png", "imageWidth": 100, "imageHeight": 100}]}})");
    Node* root = exporter_.CreateMyLayout("centred.json", true);
    ASSERT_NE(root, nullptr);
    // Here the background's parent is the root, so the root itself moves. The image size members
    // replace the picture's own 20 x 10, and half of 100 taken from (360, 640) gives (310, 590).
    EXPECT_EQ(root->getPosition(), Vec2(310, 590));
}

// The move covers 100 units in one second, so each quarter adds 25. With a delay of 0.5 the first
// two samples stay at 0 and the third is at 25.
TEST_F(StudioUiExporterTest, MyRunActionLoopsAfterItsDelay) {
    struct Case {
        float delay;
        float at[4];
    } cases[] = {
        {0.0f, {25, 50, 75, 100}},
        {0.5f, {0, 0, 25, 50}},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        scene_->addChild(node);
        {
            std::vector<engine::FiniteTimeAction*> actions{engine::MoveTo::create(1.0f, Vec2(100, 0))};
            myRunAction(node, c.delay, actions);
        }  // the caller's list goes away; the pool drains on every frame
        for (float x : c.at) {
            frames(1, 0.25f);
            EXPECT_NEAR(node->getPositionX(), x, 1e-3) << "delay " << c.delay;
        }
    }
    testing_support::LogCapture capture;
    myRunAction(nullptr, 0, {engine::MoveTo::create(1.0f, Vec2(1, 1))});
    myRunAction(scene_, 0, {});
    // A null node and an empty list are each refused with one log line, and the scene is left with
    // no running action.
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(scene_->getNumberOfRunningActions(), 0u);
}

}  // namespace
