/*
 * Runs the host side of the game against a live Director, feeding it touches, keys, window events
 * and library messages. Input that no dialog takes falls through to game-side listeners that count
 * it. What the host has to tell the library is queued and reaches delivered_ on its next update,
 * so a test acts, calls update and then compares. The drawing tests render offscreen and read
 * pixels back, and the last group hands SDL events to the installed event filter directly.
 */
#include "hostui/HostBridge.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/platform/View.h"
#include "engine/scene/LayerColor.h"
#include "hostui/DialogKeys.h"
#include "hostui/HostButton.h"
#include "hostui/HostDialog.h"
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
// Thirty of these steps make one second; the frame counts in the timed tests rest on that.
constexpr float kFrame = 1.0f / 30.0f;

using Delivered = std::vector<std::pair<int, std::string>>;

// The shared bridge with a platform that has nothing of its own; it notes the languages it is
// asked to keep.
class TestHost final : public HostBridge {
public:
    using HostBridge::HostBridge;

    bool canOpenFiles() override { return false; }
    void openFile(const std::string&) override {}
    std::string playerName() override { return "ada"; }

    // Holds the texts as they came in, before they are mapped to a dialog language: "7" is kept as
    // "7" although the dialogs then use language 2.
    std::vector<std::string> remembered;

protected:
    void rememberLanguage(const std::string& text) override { remembered.push_back(text); }
};

// A host attached to a fresh Director, recording what it delivers to the library, with game-side
// touch and back-key listeners that show what reaches the game.
class HostBridgeTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The host keeps its records in the writable directory.
        savedWritable_ = engine::FileUtils::getInstance().getWritablePath();
        // Set before the host is built and put back in TearDown, because the path belongs to a
        // process-wide object that outlives the test.
        engine::FileUtils::getInstance().setWritablePath(dataDir_.path());
        freshHost();
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and then returns true, which claims it. The count
        // stays 0 just when the host has taken the touch before this listener's turn.
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++gameTouches_, true; };
        dispatcher->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        // Counts the release and not the press, so one backKey() call adds one.
        keys->onKeyReleased = [this](EventKeyboard::KeyCode code, engine::Event*) {
            if (code == EventKeyboard::KeyCode::KEY_BACK) ++gameBackKeys_;
        };
        dispatcher->addEventListenerWithFixedPriority(keys, 1);
    }
    void TearDown() override {
        // The host goes first, while the Director it is attached to is still up.
        host_.reset();
        engine::FileUtils::getInstance().setWritablePath(savedWritable_);
        EngineFixture::TearDown();
    }

    // The old host is destroyed before the new one is built, so two are never attached at once.
    // The touch and back-key counters are not reset here; tests that loop over cases check them
    // once, as a total over all rows.
    void freshHost() {
        host_.reset();
        delivered_.clear();
        host_ = std::make_unique<TestHost>(
            [this](int type, const std::string& text) { delivered_.emplace_back(type, text); }, kFont);
        host_->attach();
    }
    void tap(const Vec2& at) { tap(at, at); }
    // Sends a press and a release with no move between them. With two points, a test can press on
    // one button and let go on another.
    void tap(const Vec2& from, const Vec2& to) {
        director()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, 0, from);
        director()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::ENDED, 0, to);
    }
    void backKey() {
        director()->getEventDispatcher()->dispatchKeyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
        director()->getEventDispatcher()->dispatchKeyEvent(EventKeyboard::KeyCode::KEY_BACK, false);
    }
    static Vec2 centre(const engine::Rect& box) { return Vec2(box.getMidX(), box.getMidY()); }
    // The leave dialog's buttons.
    Vec2 button(const char* caption) const {
        // Looks in the topmost dialog at the moment of the call, so the dialog has to be open
        // already. With no dialog or no such button the result is a point outside the design area:
        // the tap then hits nothing and the test's own expectation fails, rather than a null
        // pointer being followed.
        HostDialog* top = host_->getUi().getTop();
        HostButton* found = top ? top->findButton(caption) : nullptr;
        return found ? centre(found->getBox()) : Vec2(-100, -100);
    }
    Vec2 yes() const { return button("Yes"); }
    Vec2 no() const { return button("No"); }
    // Frames of 1/30 s with the host's update between them.
    void frames(int count) {
        // The host's update comes after the game's frame, so a key requested before frames(1) has
        // been handled when it returns.
        for (int i = 0; i < count; ++i) {
            director()->mainLoop(kFrame);
            host_->update(kFrame);
        }
    }

    testing_support::TempDir dataDir_;
    std::string savedWritable_;
    std::unique_ptr<TestHost> host_;
    Delivered delivered_;
    int gameTouches_ = 0;
    int gameBackKeys_ = 0;
};

TEST_F(HostBridgeTest, AttachedHostIsTheCurrentLinkUntilDetached) {
    EXPECT_EQ(&engine::HostLink::current(), host_.get());
    EXPECT_TRUE(engine::HostLink::current().getActivityObj());
    EXPECT_EQ(host_->getMetaData("ChannelID"), "NoSDK");
    EXPECT_EQ(host_->getMetaData("Other"), "");
    host_->detach();
    EXPECT_NE(&engine::HostLink::current(), host_.get());
    // With the host detached, nothing stands between the touch and the game's listener.
    tap(Vec2(10, 10));
    EXPECT_EQ(gameTouches_, 1);
}

TEST_F(HostBridgeTest, HostMessagesWaitForTheNextUpdateAndKeepTheirOrder) {
    host_->sendLanguage(0);
    host_->onWindowPaused();
    host_->onWindowResumed();
    EXPECT_TRUE(delivered_.empty());
    host_->update(kFrame);
    EXPECT_EQ(delivered_, (Delivered{{13, "0"}, {3, ""}, {4, ""}}));
    EXPECT_EQ(host_->getUi().getLanguage(), 0);
    // Delivery empties the queue, so a second update adds nothing to the three messages.
    host_->update(kFrame);
    EXPECT_EQ(delivered_.size(), 3u);
}

TEST_F(HostBridgeTest, BackKeyMessageAsksAndYesLeavesTheGame) {
    EXPECT_TRUE(host_->sendMessageToJava(1, ""));
    ASSERT_TRUE(host_->isConfirming());
    tap(Vec2(360, 1200));  // outside the buttons: the dialog stays, the game sees nothing
    EXPECT_TRUE(host_->isConfirming());
    tap(yes());
    // The dialog closes on the tap itself, but message 5 is only queued; the library hears of it,
    // and the host counts as finished, with the next update.
    EXPECT_FALSE(host_->isConfirming());
    EXPECT_EQ(gameTouches_, 0);
    EXPECT_TRUE(delivered_.empty());
    host_->update(kFrame);
    EXPECT_EQ(delivered_, (Delivered{{5, ""}}));
    EXPECT_TRUE(host_->hasFinished());
}

// Only a confirmed Yes sends message 5; any way of cancelling closes the dialog and sends nothing.
// A button needs both the press and the release: if either falls elsewhere, the dialog goes on
// asking.
TEST_F(HostBridgeTest, ConfirmationAnswers) {
    struct Case {
        const char* name;
        // Called once the row's dialog is open. yes() and no() look up their positions then, not
        // while the table is being built, when no dialog exists.
        std::function<void()> answer;
        Delivered expected;
        bool stillAsking;
    };
    const Case cases[] = {
        {"click No", [this] { tap(no()); }, {}, false},
        {"Esc", [this] { backKey(); }, {}, false},
        {"Enter (the focus starts on Yes)", [this] { host_->requestKey(HostBridge::Key::Press); }, {{5, ""}}, false},
        {"Left, then Enter",
         [this] {
             // Both keys are queued and handled in order by the single update below: Left moves
             // the focus from Yes to No, and Press then triggers No.
             host_->requestKey(HostBridge::Key::Left);
             host_->requestKey(HostBridge::Key::Press);
         },
         {},
         false},
        {"Backspace", [this] { host_->requestKey(HostBridge::Key::Erase); }, {}, false},
        {"press Yes, release on No", [this] { tap(yes(), no()); }, {}, true},
        {"press outside, release on Yes", [this] { tap(Vec2(20, 20), yes()); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A confirmed Yes ends a host for good, so each row needs its own.
        freshHost();
        // Closing the window asks the same question as message 1 instead of leaving at once.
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

TEST_F(HostBridgeTest, ListenersComeBackAfterTheGameRemovedEveryListener) {
    director()->getEventDispatcher()->removeAllEventListeners();
    // This update registers the host's listeners again. Without it the dialog would open but get
    // neither the back key nor the tap, the two kinds of input tried below.
    host_->update(kFrame);
    host_->openConfirmation();
    backKey();
    EXPECT_FALSE(host_->isConfirming());
    host_->openConfirmation();
    tap(yes());
    host_->update(kFrame);
    EXPECT_EQ(delivered_, (Delivered{{5, ""}}));
}

TEST_F(HostBridgeTest, EnterAndEscReachTheGameWhenNothingIsOpen) {
    // With no dialog to press in, the requested key has no effect on the host: the update delivers
    // nothing and opens nothing.
    host_->requestKey(HostBridge::Key::Press);
    backKey();
    host_->update(kFrame);
    EXPECT_TRUE(delivered_.empty());
    EXPECT_EQ(gameBackKeys_, 1);
    EXPECT_FALSE(host_->isConfirming());
}

TEST_F(HostBridgeTest, SaveNoticeHoldsTheGameUntilOkEnterOrEsc) {
    // The back key and the tap act at once, while a requested key waits in the queue. That is why
    // the last of the three needs a frame before the check.
    const std::function<void()> closes[] = {[&] { backKey(); }, [&] { tap(button("OK")); },
                                            [&] { host_->requestKey(HostBridge::Key::Press), frames(1); }};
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

TEST_F(HostBridgeTest, AdvertisementShowsForTwoSecondsThenResumesTheGame) {
    director()->pause();  // what the library does before asking
    host_->sendMessageToJava(17, "");
    ASSERT_TRUE(host_->isShowingAdvertisement());
    tap(Vec2(360, 640));
    backKey();
    EXPECT_EQ(gameTouches_, 0);
    EXPECT_EQ(gameBackKeys_, 0);
    frames(45);  // 1.5 s
    EXPECT_TRUE(host_->isShowingAdvertisement());
    EXPECT_TRUE(delivered_.empty());
    // 45 + 16 = 61 frames come to about 2.03 s. Exactly 60 would land on the limit itself, where
    // the rounding of the summed float steps would decide.
    frames(16);  // past 2 s
    EXPECT_FALSE(host_->isShowingAdvertisement());
    EXPECT_EQ(delivered_, (Delivered{{9, ""}}));
    // Two more seconds bring no second message 9: the end of the advertisement is reported once.
    frames(60);
    EXPECT_EQ(delivered_.size(), 1u);
    tap(Vec2(360, 640));
    EXPECT_EQ(gameTouches_, 1);
}

TEST_F(HostBridgeTest, MessagesNoDialogAnswersAreLoggedAndChangeNothing) {
    for (int id : {15, 16, 40}) {
        // A new capture for each id, so that a line logged for an earlier one cannot satisfy the
        // check.
        testing_support::LogCapture log;
        EXPECT_TRUE(host_->sendMessageToJava(id, "x"));
        EXPECT_TRUE(log.contains("message " + std::to_string(id) + " \"x\"")) << id;
        host_->update(kFrame);
        EXPECT_TRUE(delivered_.empty()) << id;
        EXPECT_FALSE(host_->getUi().isOpen()) << id;
    }
}

TEST_F(HostBridgeTest, TheChannelIsTheOneAskedFor) {
    // The channel is an optional last argument; left out, as in freshHost, it gives "NoSDK". It
    // can be read without attaching this second host.
    TestHost other([](int, const std::string&) {}, kFont, "GooglePlay");
    EXPECT_EQ(other.getMetaData("ChannelID"), "GooglePlay");
}

TEST_F(HostBridgeTest, ChosenLanguageSwitchesTheDialogs) {
    host_->sendMessageToJava(21, "1");
    EXPECT_EQ(host_->getUi().getLanguage(), 1);
    host_->sendMessageToJava(1, "");
    EXPECT_EQ(host_->getUi().getTop()->getTitle(), "要离开游戏吗？");
    // A number other than the dialogs' own languages still gets a usable one, here 2, while the
    // text is remembered unchanged.
    host_->sendMessageToJava(21, "7");
    EXPECT_EQ(host_->getUi().getLanguage(), 2);
    EXPECT_EQ(host_->remembered, (std::vector<std::string>{"1", "7"}));
}

// In the background the host asks the game for the energy left and notifies once it has run out.
TEST_F(HostBridgeTest, EnergyNotificationWhenTheEnergyRunsOutInTheBackground) {
    struct Case {
        const char* name;
        std::vector<int> answers;  // the game's answers, in turn (the last one repeats)
        float seconds;             // spent in the background
        int notifications;
        int questions;
    };
    // The first question comes with the pause, and the next when the answered number of seconds
    // has passed. With {2, 0} the second answer, after 2 s, is 0, which brings the one
    // notification, and nothing more is asked even after 30 s. With {2, 4, 0} the second answer
    // moves the next question to 6 s, beyond the 3 s spent. A 0 as the very first answer ends the
    // matter without a notification.
    const Case cases[] = {
        {"runs out", {2, 0}, 3, 1, 2},
        {"runs out, long after", {2, 0}, 30, 1, 2},
        {"not yet", {5, 0}, 3, 0, 1},
        {"bought more in between", {2, 4, 0}, 3, 0, 2},
        {"notice off (the game answers 0)", {0}, 30, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshHost();
        int questions = 0;
        std::vector<std::string> shown;
        host_->setEnergyNotification(
            [&] { return c.answers[std::min<std::size_t>(questions++, c.answers.size() - 1)]; },
            [&](const std::string& summary, const std::string& body) { shown.push_back(summary + " | " + body); });
        host_->onWindowPaused();
        frames(static_cast<int>(c.seconds * 30));
        EXPECT_EQ(static_cast<int>(shown.size()), c.notifications);
        EXPECT_EQ(questions, c.questions);
        if (!shown.empty()) {
            EXPECT_NE(shown[0].find("out of energy"), std::string::npos);
        }
    }

    freshHost();
    int asked = 0, notified = 0;
    // The answer is always 2 s, and the 90 frames below last 3 s, so a countdown still active
    // would show up.
    host_->setEnergyNotification([&] { return ++asked, 2; },
                                 [&](const std::string&, const std::string&) { ++notified; });
    host_->onWindowPaused();
    host_->onWindowResumed();  // back before it runs out: no notification
    frames(90);
    EXPECT_EQ(notified, 0);
    host_->onWindowPaused();
    host_->openConfirmation();
    tap(yes());
    frames(90);  // the game has finished: it is not asked again
    // One question for each of the two pauses. The first was undone by the resume and the second
    // by leaving, so neither led to a follow-up question.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(notified, 0);
}

// The host's records (purchase ledger, achievements) are files beside the save, each replaced
// whole: a program killed at any moment leaves the old record or the new one, never a mix.
TEST_F(HostBridgeTest, RecordsBesideTheSaveSurviveAKillAtAnyMoment) {
    // Starts as false, so the true below has to come from the call: a record that does not exist
    // yields no text, yet is not counted as unreadable.
    bool readable = false;
    EXPECT_FALSE(host_->readRecord("purchases.json", readable));
    EXPECT_TRUE(readable);
    ASSERT_TRUE(host_->writeRecord("purchases.json", "{}"));
    EXPECT_EQ(host_->readRecord("purchases.json", readable), "{}");
    EXPECT_TRUE(std::filesystem::exists(dataDir_.path() + "purchases.json"));

    // Same length but different letters: a shortened text or a mixture of the two equals neither.
    const std::string first(300000, 'a'), second(300000, 'b');
    // Written before the first fork, so a whole record exists even if a child is killed before
    // finishing its first write.
    ASSERT_TRUE(host_->writeRecord("achievements.json", first));
    for (int round = 0; round < 8; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child alternates between the two texts without end and never gets back into the
            // test framework; only the kill stops it.
            for (int i = 0;; ++i) host_->writeRecord("achievements.json", i % 2 ? first : second);
        }
        // The wait grows from 3000 to 3000 + 7 * 1700 = 14900 microseconds over the rounds, so the
        // kills fall at different points of the writing.
        usleep(static_cast<useconds_t>(3000 + round * 1700));
        kill(child, SIGKILL);
        // Waits until the child is really gone before reading, so that no write is still under
        // way, and leaves no zombie process.
        waitpid(child, nullptr, 0);
        const std::optional<std::string> left = host_->readRecord("achievements.json", readable);
        ASSERT_TRUE(left) << round;
        EXPECT_TRUE(*left == first || *left == second) << "round " << round << ": " << left->size() << " bytes";
    }
}

TEST_F(HostBridgeTest, NothingIsDeliveredAfterTheExit) {
    host_->openConfirmation();
    tap(yes());
    // Queued behind the leave message. The update delivers 5 and drops this one, although both
    // were waiting.
    host_->post(3);
    host_->update(kFrame);
    EXPECT_EQ(delivered_, (Delivered{{5, ""}}));
    testing_support::LogCapture log;
    // After the exit a window event is logged by its number instead of delivered, and a request
    // from the library opens nothing.
    host_->onWindowResumed();
    host_->sendMessageToJava(17, "");
    frames(90);
    EXPECT_EQ(delivered_, (Delivered{{5, ""}}));
    EXPECT_TRUE(log.contains("message 4 is not delivered"));
    EXPECT_TRUE(log.contains("its message 17 is ignored"));
    EXPECT_FALSE(host_->getUi().isOpen());
    host_->onWindowCloseRequested();
    EXPECT_FALSE(host_->isConfirming());
}

// The design area drawn at a tenth of its size, under a game scene that is all white and drawn
// with a high global z-order, with the game's baked shared atlas loaded.
class HostBridgeDrawTest : public HostBridgeTest {
protected:
    void SetUp() override {
        HostBridgeTest::SetUp();
        savedPaths_ = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().addSearchPath(std::string(ORBLING_ASSET_DIR) + "/");
        // The name is relative and is found through the search path added just above, so the order
        // of the two calls matters.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("image/shared.plist");
        engine::View* view = engine::View::create("test");
        view->setFrameSize(72, 128);
        director()->setView(view);
        engine::LayerColor* game = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255));
        game->setGlobalZOrder(100);
        runScene()->addChild(game);
        // The host keeps using this renderer, and the order of destruction allows it: the host
        // goes in TearDown, while target_ lives as long as the fixture object.
        host_->installDrawHook(&target_.renderer());
    }
    void TearDown() override {
        // The caches are process-wide and would carry this test's frames and textures into the
        // next one.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths_);
        HostBridgeTest::TearDown();
    }
    engine::Image drawn() {
        director()->mainLoop(kFrame);
        return target_.renderer().readPixels();
    }
    // The pixel of a design point.
    static std::pair<int, int> at(float x, float y) {
        // Design y grows upwards while image rows count from the top, so y is flipped before
        // scaling: (40, 1240) becomes pixel (4, 4), and (360, 560) becomes (36, 72).
        return {static_cast<int>(x / 10), static_cast<int>((1280 - y) / 10)};
    }
    ::testing::AssertionResult near(const engine::Image& image, float x, float y, engine::Color4B colour,
                                    int tolerance = 6) {
        auto [px, py] = at(x, y);
        return testing_support::pixelNear(image, px, py, colour, tolerance);
    }

    std::vector<std::string> savedPaths_;
    testing_support::OffscreenRenderer target_{72, 128};
};

TEST_F(HostBridgeDrawTest, DialogsAreDrawnOverTheGameAlsoWhileItIsStopped) {
    const engine::Color4B white{255, 255, 255, 255}, dimmed{94, 87, 106, 255}, panel{255, 244, 220, 255};
    // Taken before any dialog is open, to show that the dimmed colour found later at the same
    // point comes from the dialog.
    EXPECT_TRUE(near(drawn(), 40, 1240, white));

    host_->openConfirmation();
    engine::Image asking = drawn();
    EXPECT_TRUE(near(asking, 40, 1240, dimmed));
    EXPECT_TRUE(near(asking, 360, 560, panel, 12));
    // The box comes from the live dialog, so the check follows the button if the layout moves. 20
    // design units above its lower edge are two image rows.
    const engine::Rect yesBox = host_->getUi().getTop()->findButton("Yes")->getBox();
    EXPECT_TRUE(near(asking, yesBox.getMidX(), yesBox.getMinY() + 20, engine::Color4B(255, 107, 122, 255), 40));

    // In the background the game draws nothing; the host draws its dialog and pause notice.
    director()->stopAnimation();
    host_->onWindowPaused();
    target_.renderer().beginFrame();
    target_.renderer().endFrame();
    host_->drawWhileStopped();
    engine::Image stopped = target_.renderer().readPixels();
    // Pixel (4, 118), near the lower left corner; the earlier check was near the upper left, so
    // the dimming has to reach both ends of the screen.
    EXPECT_TRUE(near(stopped, 40, 100, dimmed));
    EXPECT_TRUE(near(stopped, 360, 560, panel, 12));
    EXPECT_TRUE(host_->getUi().isPausedNoticeShown());
    host_->onWindowResumed();
    EXPECT_FALSE(host_->getUi().isPausedNoticeShown());
}

// The keyboard's and a game controller's input reaches the open dialog through SDL's event
// filter, before the window runner reads it; what the dialog takes goes no further.
class DialogKeysTest : public HostBridgeTest {
protected:
    // Whether the event goes on to the runner through the filter installed now.
    static bool passes(SDL_Event event) {
        SDL_EventFilter filter = nullptr;
        void* data = nullptr;
        // With no filter installed the first operand is true and the event passes. Otherwise SDL's
        // convention applies: the filter returns 1 to keep an event and 0 to drop it.
        return !SDL_GetEventFilter(&filter, &data) || filter(data, &event) == 1;
    }
    // This name hides the base class's button(caption) inside this class. yes() and no() still
    // work, since they are compiled in the base.
    static SDL_Event button(Uint8 which, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.button = which;
        event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return event;
    }
    static SDL_Event key(SDL_Scancode code, SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = code;
        event.key.keysym.mod = mod;
        return event;
    }
    // Press and release; true when the filter took both.
    static bool taken(const SDL_Event& press) {
        SDL_Event release = press;
        release.type = press.type == SDL_KEYDOWN ? SDL_KEYUP : SDL_CONTROLLERBUTTONUP;
        // Kept in its own statement so that the press reaches the filter before the release; the
        // filter remembers which presses it took.
        const bool pressTaken = !passes(press);
        return pressTaken && !passes(release);
    }
    // The leave dialog open, and known to be open to the filter.
    void asking() {
        host_->openConfirmation();
        // Opening alone is not enough: the modal state is checked after an update. A failing
        // ASSERT here ends only this helper, not the test that called it.
        host_->update(kFrame);
        ASSERT_TRUE(host_->isModal());
    }
};

TEST_F(DialogKeysTest, GamepadAndKeysMoveTheFocusAndPressInADialog) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> presses;
        Delivered expected;
        bool stillAsking;
    };
    const Case cases[] = {
        {"A presses Yes, where the focus starts", {button(SDL_CONTROLLER_BUTTON_A, true)}, {{5, ""}}, false},
        {"D-pad left, then A presses No",
         {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), button(SDL_CONTROLLER_BUTTON_A, true)},
         {},
         false},
        {"D-pad left and right, then A presses Yes",
         {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true),
          button(SDL_CONTROLLER_BUTTON_A, true)},
         {{5, ""}},
         false},
        {"B cancels", {button(SDL_CONTROLLER_BUTTON_B, true)}, {}, false},
        {"a button the dialog has no use for is taken all the same", {button(SDL_CONTROLLER_BUTTON_X, true)}, {}, true},
        {"Tab, then Enter presses No",
         {key(SDL_SCANCODE_TAB, SDLK_TAB, true), key(SDL_SCANCODE_RETURN, SDLK_RETURN, true)},
         {},
         false},
        {"Esc cancels", {key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true)}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshHost();
        // Refers to the host made just above, so it is created after freshHost() and goes out of
        // scope at the end of the row, before the next row replaces that host.
        DialogKeys keys(*host_);
        asking();
        for (const SDL_Event& press : c.presses) EXPECT_TRUE(taken(press));
        // The filter only takes the events in; the dialog acts on them here. In the D-pad rows,
        // all moves and presses are therefore worked off in order by one update.
        host_->update(kFrame);
        EXPECT_EQ(delivered_, c.expected);
        EXPECT_EQ(host_->isConfirming(), c.stillAsking);
    }
}

TEST_F(DialogKeysTest, WhatIsNotTheDialogsGoesOnToTheRunner) {
    {
        DialogKeys keys(*host_);
        // Nothing open: the game's.
        EXPECT_TRUE(passes(button(SDL_CONTROLLER_BUTTON_A, true)));
        EXPECT_TRUE(passes(button(SDL_CONTROLLER_BUTTON_A, false)));
        EXPECT_TRUE(passes(key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true)));
        EXPECT_TRUE(passes(key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false)));

        // Full screen stays the window's while a dialog is open.
        asking();
        EXPECT_TRUE(passes(key(SDL_SCANCODE_F11, SDLK_F11, true)));
        // Enter with Alt held belongs to the window, press and release alike, while the same key
        // without Alt would press the focused button. The update below confirms that neither event
        // reached the dialog.
        EXPECT_TRUE(passes(key(SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_LALT)));
        EXPECT_TRUE(passes(key(SDL_SCANCODE_RETURN, SDLK_RETURN, false, KMOD_LALT)));
        host_->update(kFrame);
        EXPECT_TRUE(host_->isConfirming());
        EXPECT_TRUE(delivered_.empty());

        // A press the dialog took has its release taken after the dialog closed; the next press
        // is the game's again.
        EXPECT_FALSE(passes(button(SDL_CONTROLLER_BUTTON_B, true)));
        EXPECT_FALSE(passes(key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true)));
        // Here the dialog acts on the taken presses and closes, while both keys are still held
        // down.
        host_->update(kFrame);
        ASSERT_FALSE(host_->isModal());
        // Passing these on would give the game a release whose press it never saw.
        EXPECT_FALSE(passes(button(SDL_CONTROLLER_BUTTON_B, false)));
        EXPECT_FALSE(passes(key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false)));
        // Taking the release has cleared the mark for this button, so a new press and its release
        // both go through.
        EXPECT_TRUE(passes(button(SDL_CONTROLLER_BUTTON_B, true)));
        EXPECT_TRUE(passes(button(SDL_CONTROLLER_BUTTON_B, false)));
    }
    // The end of the block destroyed the DialogKeys object, which must take its filter out of SDL.
    // One left behind would still be called with a host that TearDown destroys.
    SDL_EventFilter filter = nullptr;
    void* data = nullptr;
    EXPECT_FALSE(SDL_GetEventFilter(&filter, &data));
}

}  // namespace
