/*
 * Checks a DesktopHost from both ends: the messages it hands to its callback, recorded as pairs of
 * number and text, and the touches and back keys that still get through to listeners playing the
 * game's part. Messages wait in the host until update() hands them over, so several tests look at
 * delivered_ on both sides of that call. While a dialog, notice or advertisement is open, input
 * must stay with the host. The draw fixture adds an offscreen renderer and checks by pixel that
 * the overlay ends up above the game.
 */
#include "desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/View.h"
#include "engine/scene/LayerColor.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OffscreenRenderer.h"
#include "tests/support/PixelMatchers.h"
#include "tests/support/TempDir.h"

using engine::EventKeyboard;
using engine::EventTouch;
using engine::Vec2;

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFrame = 1.0f / 30.0f;

using Delivered = std::vector<std::pair<int, std::string>>;

// A host attached to a fresh Director, recording what it delivers to the library, with game-side
// touch and back-key listeners that show what reaches the game.
class DesktopHostTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The host remembers a chosen language in the writable directory.
        savedWritable_ = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(dataDir_.path());
        freshHost();
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and then returns true, so the listener claims it.
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++gameTouches_, true; };
        dispatcher->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](EventKeyboard::KeyCode code, engine::Event*) {
            if (code == EventKeyboard::KeyCode::KEY_BACK) ++gameBackKeys_;
        };
        dispatcher->addEventListenerWithFixedPriority(keys, 1);
    }
    // The host goes first, while the temporary writable path and the fixture's director are still
    // in place; the saved path is then put back for later tests.
    void TearDown() override {
        host_.reset();
        engine::FileUtils::getInstance().setWritablePath(savedWritable_);
        EngineFixture::TearDown();
    }

    // Destroys the old host before building the next. Assigning the new one directly would
    // construct it while the old still lived, so two hosts would overlap. The record is cleared
    // after the destruction, so it starts empty for the new host. The game's touch and key
    // counters are left as they are.
    void freshHost() {
        host_.reset();
        delivered_.clear();
        host_ = std::make_unique<DesktopHost>(
            [this](int type, const std::string& text) { delivered_.emplace_back(type, text); }, kFont);
        host_->attach();
    }
    void tap(const Vec2& at) { tap(at, at); }
    // Press and release share touch id 0 and so form one gesture; different points make a press
    // that slides off its target.
    void tap(const Vec2& from, const Vec2& to) {
        director()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, 0, from);
        director()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::ENDED, 0, to);
    }
    // Sends the press and then the release; the game's listener counts only the release.
    void backKey() {
        director()->getEventDispatcher()->dispatchKeyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
        director()->getEventDispatcher()->dispatchKeyEvent(EventKeyboard::KeyCode::KEY_BACK, false);
    }
    static Vec2 centre(const engine::Rect& box) { return Vec2(box.getMidX(), box.getMidY()); }
    Vec2 yes() const { return centre(host_->getOverlay().getYesBox()); }
    Vec2 no() const { return centre(host_->getOverlay().getNoBox()); }
    // Frames of 1/30 s with the host's update between them.
    void frames(int count) {
        // The main loop runs before the host's update, so a message queued during the frame can be
        // delivered within the same round.
        for (int i = 0; i < count; ++i) {
            director()->mainLoop(kFrame);
            host_->update(kFrame);
        }
    }

    testing_support::TempDir dataDir_;
    std::string savedWritable_;
    std::unique_ptr<DesktopHost> host_;
    Delivered delivered_;
    int gameTouches_ = 0;
    int gameBackKeys_ = 0;
};

TEST_F(DesktopHostTest, AttachedHostIsTheCurrentLinkUntilDetached) {
    EXPECT_EQ(&engine::HostLink::current(), host_.get());
    EXPECT_TRUE(engine::HostLink::current().getActivityObj());
    EXPECT_EQ(host_->getMetaData("ChannelID"), "NoSDK");
    EXPECT_EQ(host_->getMetaData("Other"), "");
    host_->detach();
    EXPECT_NE(&engine::HostLink::current(), host_.get());
    tap(Vec2(10, 10));
    EXPECT_EQ(gameTouches_, 1);
}

TEST_F(DesktopHostTest, HostMessagesWaitForTheNextUpdateAndKeepTheirOrder) {
    host_->sendLanguage(0);
    host_->onWindowPaused();
    host_->onWindowResumed();
    EXPECT_TRUE(delivered_.empty());
    host_->update(kFrame);
    // Pairs are compared in order: language 0 travels as 13 with text "0", then pause as 3 and
    // resume as 4, just as they were called.
    EXPECT_EQ(delivered_, (Delivered{{13, "0"}, {3, ""}, {4, ""}}));
    EXPECT_EQ(host_->getOverlay().getLanguage(), 0);
    // A second update adds nothing, so the first one must have emptied the queue.
    host_->update(kFrame);
    EXPECT_EQ(delivered_.size(), 3u);
}

TEST_F(DesktopHostTest, BackKeyMessageAsksAndYesLeavesTheGame) {
    EXPECT_TRUE(host_->sendMessageToJava(1, ""));
    ASSERT_TRUE(host_->isConfirming());
    tap(Vec2(360, 1200));  // outside the buttons: the dialog stays, the game sees nothing
    EXPECT_TRUE(host_->isConfirming());
    tap(yes());
    EXPECT_FALSE(host_->isConfirming());
    EXPECT_EQ(gameTouches_, 0);
    // Yes closes the dialog at once, but message 5 waits for the next update.
    EXPECT_TRUE(delivered_.empty());
    host_->update(kFrame);
    EXPECT_EQ(delivered_, (Delivered{{5, ""}}));
    EXPECT_TRUE(host_->hasFinished());
}

TEST_F(DesktopHostTest, ConfirmationAnswers) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        Delivered expected;
        bool stillAsking;
    };
    const Case cases[] = {
        {"click No", [this] { tap(no()); }, {}, false},
        {"Esc", [this] { backKey(); }, {}, false},
        {"Enter", [this] { host_->requestEnter(); }, {{5, ""}}, false},
        {"press Yes, release on No", [this] { tap(yes(), no()); }, {}, true},
        {"press outside, release on Yes", [this] { tap(Vec2(20, 20), yes()); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A Yes or Enter row finishes its host, so each row needs a new one. That host attaches
        // after the game's listeners were added, yet the counters below must stay at 0: its hold
        // on input cannot depend on being registered first.
        freshHost();
        host_->onWindowCloseRequested();
        ASSERT_TRUE(host_->isConfirming());
        c.answer();
        host_->update(kFrame);
        EXPECT_EQ(delivered_, c.expected);
        EXPECT_EQ(host_->isConfirming(), c.stillAsking);
    }
    EXPECT_EQ(gameTouches_, 0);
    EXPECT_EQ(gameBackKeys_, 0);
}

TEST_F(DesktopHostTest, ListenersComeBackAfterTheGameRemovedEveryListener) {
    // This removes the host's listeners along with the game's. The host gets one update before the
    // dialog opens, and then both the key and the touch have to work again.
    director()->getEventDispatcher()->removeAllEventListeners();
    host_->update(kFrame);
    host_->openConfirmation();
    backKey();
    EXPECT_FALSE(host_->isConfirming());
    host_->openConfirmation();
    tap(yes());
    host_->update(kFrame);
    EXPECT_EQ(delivered_, (Delivered{{5, ""}}));
}

TEST_F(DesktopHostTest, EnterAndEscReachTheGameWhenNothingIsOpen) {
    // With nothing open, Enter is no answer: it must not queue message 5.
    host_->requestEnter();
    backKey();
    host_->update(kFrame);
    EXPECT_TRUE(delivered_.empty());
    EXPECT_EQ(gameBackKeys_, 1);
    EXPECT_FALSE(host_->isConfirming());
}

TEST_F(DesktopHostTest, SaveNoticeHoldsTheGameUntilOkEnterOrEsc) {
    // The button's box is read before any notice is shown, so its place has to be known while the
    // notice is closed.
    const Vec2 ok = centre(host_->getOverlay().getSaveNoticeOkBox());
    const std::function<void()> closes[] = {[&] { backKey(); }, [&] { tap(ok); },
                                            [&] { host_->requestEnter(), frames(1); }};
    // The Enter entry runs a frame before the check; the back key and the tap must close the
    // notice immediately.
    for (const auto& close : closes) {
        host_->showSaveNotice();
        tap(Vec2(100, 100));  // beside the button: taken, and the notice stays
        EXPECT_TRUE(host_->isShowingSaveNotice());
        close();
        EXPECT_FALSE(host_->isShowingSaveNotice());
    }
    EXPECT_EQ(gameTouches_, 0);
    EXPECT_EQ(gameBackKeys_, 0);
    EXPECT_TRUE(delivered_.empty());  // closing it never leaves the game
}

TEST_F(DesktopHostTest, AdvertisementShowsForTwoSecondsThenResumesTheGame) {
    director()->pause();  // what the library does before asking
    host_->sendMessageToJava(17, "");
    ASSERT_TRUE(host_->isShowingAdvertisement());
    EXPECT_NE(host_->getOverlay().getAdvertisementCountdown().find('2'), std::string::npos);
    tap(Vec2(360, 640));
    backKey();
    EXPECT_EQ(gameTouches_, 0);
    EXPECT_EQ(gameBackKeys_, 0);
    // 45 frames of 1/30 s leave 0.5 s of the two seconds, and the countdown must show 1, so part
    // of a second is rounded up. The time has to run although the director is paused.
    frames(45);  // 1.5 s
    EXPECT_TRUE(host_->isShowingAdvertisement());
    EXPECT_NE(host_->getOverlay().getAdvertisementCountdown().find('1'), std::string::npos);
    EXPECT_TRUE(delivered_.empty());
    // 45 + 16 = 61 frames, one more than the 60 that make 2 s, so float rounding in the sum cannot
    // leave the advertisement open.
    frames(16);  // past 2 s
    EXPECT_FALSE(host_->isShowingAdvertisement());
    EXPECT_EQ(delivered_, (Delivered{{9, ""}}));
    // Two more seconds must not bring a second message 9.
    frames(60);
    EXPECT_EQ(delivered_.size(), 1u);
    tap(Vec2(360, 640));
    EXPECT_EQ(gameTouches_, 1);
}

TEST_F(DesktopHostTest, OtherMessagesAreLoggedAndChangeNothing) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {0, R"({"ItemID":1})"}, {8, ""}, {13, R"({"id":"click","inc":false,"value":1})"}, {14, R"({"id":"lv","score":3})"},
        {15, ""}, {23, ""}, {28, ""}, {30, ""},
    };
    // The log capture is new for each row, so a line left by an earlier message cannot satisfy the
    // check.
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        EXPECT_TRUE(host_->sendMessageToJava(c.id, c.text));
        EXPECT_TRUE(log.contains("message " + std::to_string(c.id) + " \"" + c.text + "\"")) << c.id;
        host_->update(kFrame);
        EXPECT_TRUE(delivered_.empty()) << c.id;
        EXPECT_FALSE(host_->isConfirming());
        EXPECT_FALSE(host_->isShowingAdvertisement());
    }
}

TEST_F(DesktopHostTest, ChosenLanguageSwitchesTheDialogs) {
    host_->sendMessageToJava(21, "1");
    EXPECT_EQ(host_->getOverlay().getLanguage(), 1);
    // 7 is outside the three languages 0 to 2. It is not ignored, which would leave 1, but gives
    // 2.
    host_->sendMessageToJava(21, "7");
    EXPECT_EQ(host_->getOverlay().getLanguage(), 2);
}

TEST_F(DesktopHostTest, NothingIsDeliveredAfterTheExit) {
    host_->openConfirmation();
    host_->answer(true);
    // The answer has already queued the exit, so 3 is dropped although it is posted before that
    // exit is delivered.
    host_->post(3);
    host_->update(kFrame);
    EXPECT_EQ(delivered_, (Delivered{{5, ""}}));
    testing_support::LogCapture log;
    host_->onWindowResumed();
    host_->sendMessageToJava(17, "");
    // 90 frames are 3 s, longer than an advertisement lasts, so a message 9 from one started after
    // the exit would show up here.
    frames(90);
    EXPECT_EQ(delivered_, (Delivered{{5, ""}}));
    EXPECT_TRUE(log.contains("message 4 is not delivered"));
    // Once the exit is delivered, closing the window no longer asks.
    host_->onWindowCloseRequested();
    EXPECT_FALSE(host_->isConfirming());
}

// The design area drawn at a tenth of its size, under a game scene that is all white and drawn
// with a high global z-order.
class DesktopHostDrawTest : public DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        engine::View* view = engine::View::create("test");
        view->setFrameSize(72, 128);
        director()->setView(view);
        engine::LayerColor* game = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255));
        game->setGlobalZOrder(100);
        runScene()->addChild(game);
        // The hook gives the host its turn in this renderer's drawing; it is installed on the host
        // that DesktopHostTest::SetUp() made, so a test calling freshHost() would have to install
        // it again.
        host_->installDrawHook(&target_.renderer());
    }
    // Draws one frame without calling the host's update, so queued messages stay queued while a
    // picture is taken.
    engine::Image drawn() {
        director()->mainLoop(kFrame);
        return target_.renderer().readPixels();
    }
    // The pixel of a design point.
    static std::pair<int, int> at(float x, float y) { return {static_cast<int>(x / 10), static_cast<int>((1280 - y) / 10)}; }
    ::testing::AssertionResult near(const engine::Image& image, float x, float y, engine::Color4B colour) {
        auto [px, py] = at(x, y);
        return testing_support::pixelNear(image, px, py, colour, 4);
    }

    testing_support::OffscreenRenderer target_{72, 128};
};

TEST_F(DesktopHostDrawTest, OverlayIsDrawnOverTheGame) {
    const engine::Color4B white{255, 255, 255, 255};
    EXPECT_TRUE(near(drawn(), 40, 1240, white));

    host_->openConfirmation();
    engine::Image asking = drawn();
    EXPECT_TRUE(near(asking, 40, 1240, engine::Color4B(105, 105, 105, 255)));  // dimmed
    EXPECT_TRUE(near(asking, 120, 620, engine::Color4B(52, 42, 104, 255)));    // the panel
    const engine::Rect yesBox = host_->getOverlay().getYesBox(), noBox = host_->getOverlay().getNoBox();
    // Both samples lie 15 design units inside an outer edge of the box, which is one and a half
    // pixels at this scale.
    EXPECT_TRUE(near(asking, yesBox.getMinX() + 15, yesBox.getMidY(), engine::Color4B(86, 196, 120, 255)));
    EXPECT_TRUE(near(asking, noBox.getMaxX() - 15, noBox.getMidY(), engine::Color4B(226, 96, 96, 255)));

    host_->answer(false);
    host_->sendMessageToJava(17, "");
    EXPECT_TRUE(near(drawn(), 40, 1240, engine::Color4B(255, 196, 64, 255)));
    // 61 frames again pass the two seconds, after which the same point must be plain white.
    frames(61);
    EXPECT_TRUE(near(drawn(), 40, 1240, white));
}

}  // namespace
