// The scene-file binder over a small scene file written by the test: nodes found by name and
// kind, the hidden stand-in for a missing node or one of another kind (logged once per name),
// the empty screen of a file that cannot be loaded, and the click and touch handlers it binds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventTouch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "game/ui/SceneBinder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderAssets.h"

namespace {

using engine::ui::Button;
using engine::ui::TextBMFont;
using TouchEventType = SceneBinder::TouchEventType;

// The tests build a SceneBinder on a scene file that SetUp has written, or in one case on a path
// nobody wrote, attach its tree to the running scene and look nodes up through it. Two buttons
// share the name OkBtn, one inside Box and one directly under the root, so that search order can
// be told from luck. Failures are read from the log capture, visibility from the chain of parents,
// and bound handlers from a recorder that dispatched touches fill.
constexpr const char* kFile = "studio/Binder.csb";
// The nested OkBtn is listed before the outer one, which lets a depth-first search reach it first.
// Label is a Sprite, so asking for it as a TextBMFont gives the wrong-kind case.
constexpr const char* kScene = R"({"version": 1,
"root": {"kind": "Node", "name": "Root", "children": [
  {"kind": "Node", "name": "Box", "children": [
    {"kind": "Button", "name": "OkBtn", "position": [50, 50], "size": [40, 40]},
    {"kind": "Sprite", "name": "Label"}
  ]},
  {"kind": "Button", "name": "OkBtn", "position": [200, 50], "size": [40, 40]}
]},
"timeline": {"duration": 10, "animations": [{"name": "Show", "start": 0, "end": 10}]}})";

// A node is on screen only when it and every ancestor up to the scene are visible.
bool shownOnScreen(engine::Node* node) {
    // The climb starts at the node itself and ends when getParent() gives null. A null node would
    // skip the loop and give true, so the EXPECT_FALSE callers fail on null too.
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Keeps what each handler received in order of arrival, so a test can check the number and the
// sequence of calls as well as their content.
struct Owner {
    void OnOkClick(engine::Ref* sender) { clicks.push_back(sender); }
    void OnOkTouch(engine::Ref*, TouchEventType type) { touches.push_back(type); }
    std::vector<engine::Ref*> clicks;
    std::vector<TouchEventType> touches;
};

class SceneBinderTest : public testing_support::EngineFixture {
protected:
    // The file has to be on hand before a test body constructs its binder, because isLoaded() is
    // asked straight after construction.
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene();
        assets_.writeText(kFile, kScene);
    }

    testing_support::RenderAssets assets_;
    testing_support::LogCapture log_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(SceneBinderTest, FindsTheFirstNodeOfTheNameAndKindInTheAskedSubtree) {
    SceneBinder file(kFile);
    ASSERT_TRUE(file.isLoaded());
    engine::Node* root = file.addTo(scene_);
    EXPECT_EQ(root->getParent(), scene_);
    EXPECT_TRUE(file.getTimeline()->hasAnimation("Show"));

    Button* first = file.Find<Button>("OkBtn");
    EXPECT_EQ(first->getParent()->getName(), "Box") << "depth first: the one inside Box comes first";
    engine::Node* box = file.Find("Box");
    // Passing Box limits the search to its subtree. The first match of the whole tree already lies
    // there, so both lookups must give the same pointer.
    EXPECT_EQ(file.Find<Button>(box, "OkBtn"), first);
    EXPECT_EQ(file.Find<engine::Sprite>(box, "Label")->getName(), "Label");
    // Lookups that succeed must log nothing, which is what makes a logged line meaningful in the
    // next test.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SceneBinderTest, AMissingOrWrongKindNodeIsAHiddenStandInLoggedOncePerName) {
    SceneBinder file(kFile);
    file.addTo(scene_);
    struct Case {
        const char* what;
        const char* name;
        const char* logged;
    };
    for (const Case& c :
         {Case{"missing", "NoSuchBtn", "is missing"}, Case{"of another kind", "Label", "is not of the kind"}}) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the count of one line below belongs to this name alone.
        log_.clear();
        TextBMFont* standIn = file.Find<TextBMFont>(c.name);
        ASSERT_NE(standIn, nullptr);
        standIn->setString("7");
        standIn->setVisible(true);
        EXPECT_FALSE(shownOnScreen(standIn)) << "a stand-in never shows, whatever the screen does with it";
        EXPECT_NE(standIn->getParent(), nullptr) << "the file's tree keeps it alive";
        // A second lookup of the same name: were each lookup logged, the count below would be 2.
        EXPECT_NE(file.Find<TextBMFont>(c.name), nullptr);
        ASSERT_EQ(log_.lines().size(), 1u) << "one line per name, not per lookup";
        EXPECT_NE(log_.lines()[0].find(kFile), std::string::npos);
        EXPECT_NE(log_.lines()[0].find(c.name), std::string::npos);
        EXPECT_NE(log_.lines()[0].find(c.logged), std::string::npos);
    }
}

TEST_F(SceneBinderTest, AFileThatCannotBeLoadedGivesAnEmptyScreenAndNoLinePerNode) {
    SceneBinder file("studio/NoSuchFile.csb");
    EXPECT_FALSE(file.isLoaded());
    // The root must exist even after a failed load, so that a screen can attach it and search it
    // without a null check.
    ASSERT_NE(file.getRoot(), nullptr);
    EXPECT_EQ(file.getRoot()->getChildrenCount(), 0u);
    file.addTo(scene_);
    file.runTimeline();
    // The timeline is played with no data behind it, and the three frames give it the chance to
    // step.
    file.getTimeline()->gotoFrameAndPlay(0, true);
    frames(3, 1.0f / 30);
    Button* standIn = file.Find<Button>("OkBtn");
    EXPECT_FALSE(shownOnScreen(standIn));
    EXPECT_TRUE(log_.contains("studio/NoSuchFile.csb: cannot be loaded"));
    EXPECT_FALSE(log_.contains("OkBtn")) << "the file's line only, none per node";
}

TEST_F(SceneBinderTest, BindsClickAndTouchHandlersOfTheOwner) {
    SceneBinder file(kFile);
    engine::Node* root = file.addTo(scene_);
    Owner owner;
    // Both scopes contain the nested OkBtn first in depth-first order, so the two calls put a
    // click handler and a touch handler on one button.
    Button* clicked = file.BindClick(root, "OkBtn", &owner, &Owner::OnOkClick);
    Button* touched = file.BindTouch(file.Find("Root"), "OkBtn", &owner, &Owner::OnOkTouch);
    ASSERT_EQ(clicked, touched);

    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The button is 40 by 40, so (20, 20) is its middle in its own space; the conversion adds the
    // placement of its ancestors.
    const engine::Vec2 centre = clicked->convertToWorldSpace(engine::Vec2(20, 20));
    // BEGAN and ENDED with the same touch id at the same point make one tap: one click, but two
    // touch events.
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 0, centre);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 0, centre);
    EXPECT_EQ(owner.clicks, (std::vector<engine::Ref*>{clicked}));
    EXPECT_EQ(owner.touches, (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::ENDED}));
}

}  // namespace
