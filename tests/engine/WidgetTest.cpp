/*
 * Sends touches through the director's event dispatcher and checks what widgets hear, how they
 * look and which picture and size they hold. Most touch tests build widgets that write each event
 * into one shared list as name and number, so a single comparison covers kinds, order and
 * receivers. The list keeps growing until a test clears it, which has to happen before each new
 * script. The later tests cover buttons, image views and loading bars through their getters,
 * without drawing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiFrames.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Widget;
using Code = engine::EventTouch::EventCode;
using Kind = Widget::TouchEventType;

// The listeners record kinds as plain numbers, so the expected lists below, such as "w 0" and "w
// 3", rest on these values.
static_assert(static_cast<int>(Kind::BEGAN) == 0 && static_cast<int>(Kind::MOVED) == 1 &&
              static_cast<int>(Kind::ENDED) == 2 && static_cast<int>(Kind::CANCELED) == 3);

class WidgetTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene();
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        EngineFixture::TearDown();
    }

    // A touch-enabled widget covering (0, 0)-(100, 100) of its parent, recording what it hears.
    Widget* addWidget(Node* parent, const std::string& name) {
        // A widget is placed by its centre, so 100 x 100 at (50, 50) covers 0 to 100 both ways.
        Widget* widget = Widget::create();
        widget->setName(name);
        widget->setContentSize({100, 100});
        widget->setPosition(50, 50);
        widget->setTouchEnabled(true);
        // The name is captured by value because the listener outlives this call. The list belongs
        // to the fixture, so the widget must not hear touches after the fixture is gone.
        widget->addTouchEventListener([this, name](engine::Ref*, Kind kind) {
            heard_.push_back(name + " " + std::to_string(static_cast<int>(kind)));
        });
        widget->addClickEventListener([this, name](engine::Ref*) { heard_.push_back(name + " click"); });
        parent->addChild(widget);
        return widget;
    }

    // The touch id is 0 throughout, so successive calls are the steps of one finger.
    void touch(Code code, Vec2 at) { director()->getEventDispatcher()->dispatchTouch(code, 0, at); }
    void tap(Vec2 at) {
        touch(Code::BEGAN, at);
        touch(Code::ENDED, at);
    }

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> heard_;
};

TEST_F(WidgetTest, HitTestUsesTheRectangleInWorldSpace) {
    // Parent at (100, 100) scaled 2; the widget's 40 x 20 box centred at (50, 50) in the parent and
    // turned 90 degrees clockwise covers x 180 ... 220 and y 160 ... 240 on the screen.
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    scene_->addChild(parent);
    Widget* widget = Widget::create();
    widget->setContentSize({40, 20});
    widget->setPosition(50, 50);
    widget->setRotation(90);
    parent->addChild(widget);
    // The true cases include the corners (180, 160) and (220, 240), so points on the edge count as
    // inside. Unturned, the box would cover x 160 to 240 and y 180 to 220, which holds (235, 205);
    // that point fails if the rotation is ignored.
    struct Case {
        Vec2 point;
        bool inside;
    } cases[] = {
        {{200, 200}, true},  {{180, 160}, true},  {{220, 240}, true},  {{219, 239}, true}, {{221, 200}, false},
        {{200, 241}, false}, {{179, 200}, false}, {{235, 205}, false},  // inside the box as it would lie unturned
    };
    for (const Case& c : cases) EXPECT_EQ(widget->hitTest(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

TEST_F(WidgetTest, TouchScriptsGiveTheEventKindsAndClicks) {
    struct Step {
        Code code;
        Vec2 at;
    };
    // The widget that took the BEGAN keeps hearing moves even when the finger is off it. The place
    // of the release decides the end: inside gives 2 and a click, outside gives 3 and no click. In
    // the last case x 101 is just past the edge, so the touch never belongs to the widget, even
    // though it ends inside.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> heard;
    } cases[] = {
        {"tap", {{Code::BEGAN, {50, 50}}, {Code::ENDED, {50, 50}}}, {"w 0", "w 2", "w click"}},
        {"drag inside",
         {{Code::BEGAN, {50, 50}}, {Code::MOVED, {60, 70}}, {Code::ENDED, {60, 70}}},
         {"w 0", "w 1", "w 2", "w click"}},
        {"slide off and release",
         {{Code::BEGAN, {50, 50}}, {Code::MOVED, {150, 50}}, {Code::ENDED, {150, 50}}},
         {"w 0", "w 1", "w 3"}},
        {"slide off and back",
         {{Code::BEGAN, {50, 50}}, {Code::MOVED, {150, 50}}, {Code::MOVED, {99, 99}}, {Code::ENDED, {99, 99}}},
         {"w 0", "w 1", "w 1", "w 2", "w click"}},
        {"cancelled", {{Code::BEGAN, {50, 50}}, {Code::CANCELLED, {50, 50}}}, {"w 0", "w 3"}},
        {"begins outside", {{Code::BEGAN, {101, 50}}, {Code::ENDED, {50, 50}}}, {}},
    };
    // One widget serves all the scripts, so each must end its touch. The highlight check shows
    // that no pressed state is carried into the next.
    Widget* widget = addWidget(scene_, "w");
    for (const Case& c : cases) {
        heard_.clear();
        for (const Step& step : c.steps) touch(step.code, step.at);
        EXPECT_EQ(heard_, c.heard) << c.what;
        EXPECT_FALSE(widget->isHighlighted()) << c.what;
    }
}

// Leaving the widget drops the pressed look but not the touch: x 150 is outside, and coming back
// to x 50 lights it again without a new BEGAN.
TEST_F(WidgetTest, PressedLookFollowsTheFinger) {
    Widget* widget = addWidget(scene_, "w");
    touch(Code::BEGAN, {50, 50});
    EXPECT_TRUE(widget->isHighlighted());
    touch(Code::MOVED, {150, 50});
    EXPECT_FALSE(widget->isHighlighted());
    touch(Code::MOVED, {50, 50});
    EXPECT_TRUE(widget->isHighlighted());
    touch(Code::ENDED, {50, 50});
    EXPECT_FALSE(widget->isHighlighted());
}

TEST_F(WidgetTest, WhatKeepsATouchFromAWidgetLetsItReachTheOneBehind) {
    struct Case {
        const char* what;
        void (*arrange)(Node* group, Widget* front);
    } cases[] = {
        {"hidden itself", [](Node*, Widget* front) { front->setVisible(false); }},
        {"hidden ancestor", [](Node* group, Widget*) { group->setVisible(false); }},
        {"disabled", [](Node*, Widget* front) { front->setEnabled(false); }},
        {"touch off", [](Node*, Widget* front) { front->setTouchEnabled(false); }},
    };
    for (const Case& c : cases) {
        // Each case gets a reset director and a new scene, so widgets of the case before can
        // neither hear the tap nor block it. The scene pointer has to be renewed along with it.
        engine::Director::getInstance()->reset();
        scene_ = runScene();
        addWidget(scene_, "back");
        Node* group = Node::create();
        scene_->addChild(group);
        Widget* front = addWidget(group, "front");
        c.arrange(group, front);
        heard_.clear();
        tap({50, 50});
        EXPECT_EQ(heard_, (std::vector<std::string>{"back 0", "back 2", "back click"})) << c.what;
    }
}

// The widget added later lies in front and hears the touch first. It swallows by default. With
// swallowing off both take the touch, and at the release the front one gets its 2 and its click
// before the one behind hears anything.
TEST_F(WidgetTest, SwallowingDecidesWhetherTheWidgetBehindHearsTheTouch) {
    addWidget(scene_, "back");
    Widget* front = addWidget(scene_, "front");
    tap({50, 50});
    EXPECT_EQ(heard_, (std::vector<std::string>{"front 0", "front 2", "front click"}));

    heard_.clear();
    front->setSwallowTouches(false);
    tap({50, 50});
    EXPECT_EQ(heard_,
              (std::vector<std::string>{"front 0", "back 0", "front 2", "front click", "back 2", "back click"}));
}

// The list is read after the release, so it shows that a widget switched off in mid-touch gets one
// 3 and then neither 2 nor a click. Enabling it again lets a new touch start as usual, which the
// second half needs.
TEST_F(WidgetTest, DisablingOrHidingDuringATouchEndsItCancelled) {
    Widget* widget = addWidget(scene_, "w");
    touch(Code::BEGAN, {50, 50});
    widget->setEnabled(false);
    touch(Code::ENDED, {50, 50});
    EXPECT_EQ(heard_, (std::vector<std::string>{"w 0", "w 3"}));

    heard_.clear();
    widget->setEnabled(true);
    touch(Code::BEGAN, {50, 50});
    widget->setVisible(false);
    touch(Code::ENDED, {50, 50});
    EXPECT_EQ(heard_, (std::vector<std::string>{"w 0", "w 3"}));
}

TEST_F(WidgetTest, AWidgetThatRemovesItselfInItsListenerFinishesSafely) {
    Widget* widget = addWidget(scene_, "w");
    // Listeners add up: the recording one from addWidget still runs beside this one. The click
    // arrives although the widget left its parent during the ENDED before it. The scene may have
    // held the last reference, so the test does not use the widget pointer after the tap.
    widget->addTouchEventListener([](engine::Ref* sender, Kind kind) {
        if (kind == Kind::ENDED) static_cast<Node*>(sender)->removeFromParent();
    });
    tap({50, 50});
    frames(1, 1.0f / 30);
    EXPECT_EQ(heard_, (std::vector<std::string>{"w 0", "w 2", "w click"}));
    heard_.clear();
    tap({50, 50});
    EXPECT_TRUE(heard_.empty());
}

// The clip covers 0 to 100. The point (120, 50) is inside the widget "out" but outside the clip,
// so nobody hears it; (90, 50) is inside both. There "out" lies over "in" and swallows the tap.
// With clipping off, the first point works too.
TEST_F(WidgetTest, ClippingAncestorCutsAwayTouchesOutsideIt) {
    engine::ui::Layout* clip = engine::ui::Layout::create();
    clip->setContentSize({100, 100});
    clip->setClippingEnabled(true);
    scene_->addChild(clip);
    Widget* inside = addWidget(clip, "in");
    inside->setPosition(50, 50);
    Widget* sticking = addWidget(clip, "out");
    sticking->setPosition(120, 50);  // covers x 70 ... 170, partly outside the clip
    tap({120, 50});
    EXPECT_TRUE(heard_.empty());
    tap({90, 50});
    EXPECT_EQ(heard_, (std::vector<std::string>{"out 0", "out 2", "out click"}));
    clip->setClippingEnabled(false);
    heard_.clear();
    tap({120, 50});
    EXPECT_EQ(heard_, (std::vector<std::string>{"out 0", "out 2", "out click"}));
}

// The button takes its size, 60 x 30, from the normal picture. Lack of brightness and being
// disabled each bring up the disabled picture on their own, so the test sets bright back to true
// before it disables the button.
TEST_F(WidgetTest, ButtonShowsThePictureOfItsState) {
    engine::SpriteFrame* normal = testing_support::addFrame("n.png", 60, 30);
    engine::SpriteFrame* pressed = testing_support::addFrame("p.png", 60, 30);
    engine::SpriteFrame* disabled = testing_support::addFrame("d.png", 60, 30);
    Button* button = Button::create("n.png", "p.png", "d.png");
    button->setPosition(100, 100);
    scene_->addChild(button);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getContentSize(), engine::Size(60, 30));
    EXPECT_EQ(button->getShownFrame(), normal);
    touch(Code::BEGAN, {100, 100});
    EXPECT_EQ(button->getShownFrame(), pressed);
    touch(Code::ENDED, {100, 100});
    EXPECT_EQ(button->getShownFrame(), normal);
    button->setBright(false);
    EXPECT_EQ(button->getShownFrame(), disabled);
    button->setBright(true);
    button->setEnabled(false);
    EXPECT_EQ(button->getShownFrame(), disabled);

    // Missing pictures fall back to the normal one; a name no atlas holds is logged.
    testing_support::LogCapture capture;
    // The capture must exist before this call, since the missing name is looked up while the
    // button is created.
    Button* plain = Button::create("n.png", "", "nowhere.png");
    plain->setEnabled(false);
    EXPECT_EQ(plain->getShownFrame(), normal);
    EXPECT_TRUE(capture.contains("nowhere.png"));
}

// Until a size is set, loading a normal picture resizes the button, here from 10 x 20 to 50 x 60.
// After setContentSize the chosen 200 x 80 stays, whatever is loaded. An empty name takes the
// image view's picture away.
TEST_F(WidgetTest, PicturesSetTheSizeUntilASizeIsChosen) {
    testing_support::addFrame("small.png", 10, 20);
    testing_support::addFrame("big.png", 50, 60);
    Button* button = Button::create("small.png");
    button->loadTextures("big.png", "big.png", "big.png");
    EXPECT_EQ(button->getContentSize(), engine::Size(50, 60));
    button->setContentSize({200, 80});
    button->loadTextureNormal("small.png");
    EXPECT_EQ(button->getContentSize(), engine::Size(200, 80));

    engine::ui::ImageView* image = engine::ui::ImageView::create("small.png");
    EXPECT_EQ(image->getContentSize(), engine::Size(10, 20));
    image->loadTexture("");
    EXPECT_EQ(image->getFrame(), nullptr);
}

// Values outside 0 to 100 go to the nearer end, so -5 becomes 0 and 250 becomes 100, while
// fractions such as 33.5 are kept.
TEST_F(WidgetTest, LoadingBarClampsItsPercent) {
    testing_support::addFrame("bar.png", 200, 10);
    engine::ui::LoadingBar* bar = engine::ui::LoadingBar::create("bar.png", 40);
    struct Case {
        float set;
        float kept;
    } cases[] = {{40, 40}, {0, 0}, {100, 100}, {-5, 0}, {250, 100}, {33.5f, 33.5f}};
    for (const Case& c : cases) {
        bar->setPercent(c.set);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.kept) << c.set;
    }
    // The last percent set was 33.5, yet the size is that of the whole picture, not of the filled
    // share.
    EXPECT_EQ(bar->getContentSize(), engine::Size(200, 10));
}

}  // namespace
