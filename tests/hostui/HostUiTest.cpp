/*
 * Plays the game's side of the conversation with the host UI: a test sends a numbered message,
 * works the dialog that opens by key, touch or elapsed time, and checks what comes back. The
 * evidence is the delivered messages, the in-memory records and the texts on screen. Numbers mean
 * different things in the two directions: 8 sent to the host opens the sign-in dialog, while 8
 * delivered by it answers a sign-out. Deliveries pile up in one list, so tests clear it before the
 * step they want to judge. A restart is simulated by building a new UI over the same records.
 */
#include "hostui/HostUi.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/base/Clock.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/data/DataDefine.h"
#include "game/host/AchievementIds.h"
#include "game/host/ToAndroidEvent.h"
#include "hostui/AchievementStore.h"
#include "hostui/PurchaseLedger.h"
#include "tests/hostui/HostUiFixture.h"
#include "tests/support/LogCapture.h"

using testing_support::MemoryHostServices;
using Delivered = MemoryHostServices::Delivered;

namespace {

// The two packs also cover both ways JSON can write a price, 0.99 here and the whole number 10
// below.
constexpr const char* kPackOne =
    R"({"ItemID":0,"ItemName":"String_10","PayID":"com.fennwick.orbling.gem1","Price":0.99})";
constexpr const char* kPackSix = R"({"ItemID":5,"ItemName":"String_5","PayID":"com.fennwick.orbling.gem6","Price":10})";

class HostUiTest : public testing_support::HostUiFixture {
protected:
    void SetUp() override {
        HostUiFixture::SetUp();
        // A fixed time makes the earned and reached dates, and the stored unlock time, exact
        // values to compare with.
        engine::Clock::setFake(1767225600);  // 2026-01-01 00:00 UTC
        // Called only so that the singleton exists before the test body runs; the result is
        // dropped.
        DataDefine::GetInstance();
    }
    void TearDown() override {
        engine::Clock::clearFake();
        HostUiFixture::TearDown();
    }
    // Leaves the UI signed in with an empty delivery list: the answer to the sign-in, message 7,
    // is thrown away so that it doesn't count in the caller's checks.
    void signIn() {
        ui_->handleMessage(8, "");
        ui_->press();  // the focus starts on Sign in
        services_.delivered.clear();
    }
};

TEST_F(HostUiTest, StoreNamesThePackAndAnswersEachChoice) {
    ui_->handleMessage(0, kPackOne);
    ASSERT_EQ(topKind(), "store");
    const std::string texts = topTexts();
    EXPECT_NE(texts.find("Handful of coins"), std::string::npos) << texts;
    EXPECT_NE(texts.find("100 coins"), std::string::npos);
    EXPECT_NE(texts.find("0.99"), std::string::npos);
    shot("store-en");
    ui_->close("store");

    // `answer` is the delivered message type: 0 for bought, 1 for failed, 2 for cancelled.
    // `purchases` is the ledger's running total after the case, not what the case added.
    struct Case {
        const char* name;
        std::function<void()> choose;
        int answer;
        std::size_t purchases;
    };
    // The order matters because all cases share one ledger: the two ways to buy bring it to 1 and
    // then 2, and the three that follow must leave it at 2.
    const Case cases[] = {
        {"Buy", [this] { tapButton("Buy"); }, 0, 1},
        {"Enter on the focused Buy", [this] { ui_->press(); }, 0, 2},
        {"Cancel", [this] { tapButton("Cancel"); }, 2, 2},
        {"Esc", [this] { ui_->cancel(); }, 2, 2},
        {"simulated failure", [this] { tapButton("Fail the payment"); }, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.delivered.clear();
        ui_->handleMessage(0, kPackSix);
        c.choose();
        ASSERT_EQ(services_.delivered.size(), 1u);
        EXPECT_EQ(services_.delivered[0].first, c.answer);
        EXPECT_EQ(ui_->getLedger().getPurchases().size(), c.purchases);
        // Only the bought answer has its text checked: it repeats the request's ItemID and PayID
        // and adds an OrderID. A result dialog is then on top and has to be closed before the next
        // case.
        if (c.answer == 0) {
            rapidjson::Document answer;
            answer.Parse(services_.delivered[0].second.c_str());
            ASSERT_TRUE(answer.IsObject());
            EXPECT_EQ(answer["ItemID"].GetInt(), 5);
            EXPECT_STREQ(answer["PayID"].GetString(), "com.fennwick.orbling.gem6");
            EXPECT_TRUE(answer.HasMember("OrderID"));
            EXPECT_EQ(topKind(), "storeresult");
            ui_->cancel();
        }
        EXPECT_FALSE(ui_->isOpen() && topKind() == "store");
        while (ui_->isOpen()) ui_->cancel();
    }
    // The last entry is the second purchase of the pack with ItemID 5, so the ledger must have
    // kept that pack's 10000 coins.
    EXPECT_EQ(ui_->getLedger().getPurchases().back().coins, 10000);
}

TEST_F(HostUiTest, APurchaseIsInTheLedgerBeforeTheGameHearsOfItAndSurvivesARestart) {
    ui_->handleMessage(0, kPackOne);
    // Taken after the store has opened, so that only writes caused by the tap are counted.
    const int writesBefore = services_.writes;
    tapButton("Buy");
    EXPECT_EQ(services_.writes, writesBefore + 1);
    ASSERT_TRUE(services_.records.count(PurchaseLedger::kRecord));

    // The new UI shares nothing with the old one but the records, so the purchase it lists must
    // have come from there.
    freshUi();
    ASSERT_EQ(ui_->getLedger().getPurchases().size(), 1u);
    EXPECT_EQ(ui_->getLedger().getPurchases()[0].product, "com.fennwick.orbling.gem1");
    // Message 22 asks to restore purchases. The text has to report that there is nothing to
    // restore and still give the count, 1, of what was bought.
    ui_->handleMessage(22, "");
    EXPECT_EQ(topKind(), "restore");
    EXPECT_NE(topTexts().find("nothing to restore"), std::string::npos);
    EXPECT_NE(topTexts().find(": 1."), std::string::npos);
    shot("restore-en");
}

// With writes refused, the buyer's tap ends in the same answer as a failed payment, type 1 with
// empty text, and the ledger in memory stays empty too, so it doesn't run ahead of what was
// stored.
TEST_F(HostUiTest, AStoreThatCannotRecordSellsNothing) {
    services_.failWrites = true;
    ui_->handleMessage(0, kPackOne);
    tapButton("Buy");
    EXPECT_EQ(services_.delivered, (Delivered{{1, ""}}));
    EXPECT_TRUE(ui_->getLedger().getPurchases().empty());
}

TEST_F(HostUiTest, DamagedRecordsAreKeptAsideAndUnreadableOnesAreNeverWritten) {
    // Both texts break off before their JSON is complete, so they parse as errors rather than as
    // empty records.
    services_.records[PurchaseLedger::kRecord] = "{not json";
    services_.records[AchievementStore::kRecord] = "[1,2";
    {
        // The capture starts before the UI is rebuilt, since that is when the records are read and
        // the damage is logged.
        testing_support::LogCapture log;
        freshUi();
        EXPECT_TRUE(log.contains("purchases.json is damaged"));
        EXPECT_TRUE(log.contains("achievements.json is damaged"));
    }
    // The damaged text is kept unchanged under the record's name plus ".damaged".
    EXPECT_EQ(services_.records["purchases.json.damaged"], "{not json");
    EXPECT_EQ(services_.records["achievements.json.damaged"], "[1,2");

    // Starting from an empty map means that any write in this half, whether to a record or to a
    // ".damaged" copy, would be visible at the end.
    services_.records.clear();
    services_.unreadable = {PurchaseLedger::kRecord, AchievementStore::kRecord};
    freshUi();
    signIn();
    ui_->handleMessage(0, kPackOne);
    tapButton("Buy");
    // signIn has already emptied the list, so this is the purchase's answer alone: a ledger that
    // could not be read refuses the sale just as one that can't be written does.
    EXPECT_EQ(services_.delivered, (Delivered{{1, ""}}));
    EXPECT_TRUE(services_.records.empty());
}

TEST_F(HostUiTest, MalformedPurchaseRequestsFail) {
    // In turn: no JSON at all, an object with neither field, an ItemID of the wrong type, and a
    // missing PayID. Each must be answered with a failure at once, without a dialog opening.
    for (const char* request : {"", "{}", R"({"ItemID":"0","PayID":"x"})", R"({"ItemID":0})"}) {
        SCOPED_TRACE(request);
        services_.delivered.clear();
        testing_support::LogCapture log;
        ui_->handleMessage(0, request);
        EXPECT_EQ(services_.delivered, (Delivered{{1, ""}}));
        EXPECT_FALSE(ui_->isOpen());
        EXPECT_TRUE(log.contains("purchase request"));
    }
}

TEST_F(HostUiTest, EveryLevelUpTaskEndsInTheRewardMessageOnce) {
    for (int id : {24, 31, 32, 33, 34}) {
        SCOPED_TRACE(id);
        services_.delivered.clear();
        ui_->handleMessage(id, "");
        ASSERT_TRUE(ui_->isOpen());
        // The branch follows the dialog that opened, so the test doesn't fix which ids are videos
        // and which are share tasks; both must end in message 18.
        if (topKind() == "video") {
            ui_->cancel();  // a video cannot be skipped
            // Stopping half a second short leaves room for the rounding in pass(); the further
            // second then crosses the end.
            pass(HostUi::kVideoSeconds - 0.5f);
            EXPECT_TRUE(services_.delivered.empty());
            pass(1);
        } else {
            EXPECT_EQ(topKind(), "sharetask");
            ui_->press();
        }
        EXPECT_EQ(services_.delivered, (Delivered{{18, ""}}));
        EXPECT_FALSE(ui_->isOpen());
        // More time must not deliver the reward a second time.
        pass(5);
        EXPECT_EQ(services_.delivered.size(), 1u);
    }
    // The list still holds the one reward from id 34, so a size of 1 here means that cancelling
    // the share task delivered nothing.
    ui_->handleMessage(31, "");
    tapButton("Cancel");
    EXPECT_TRUE(services_.delivered.size() == 1u && !ui_->isOpen());
}

TEST_F(HostUiTest, AdvertisementRunsItsTimeThenResumesTheGame) {
    ui_->handleMessage(17, "");
    EXPECT_EQ(topKind(), "advertisement");
    shot("advertisement-en");
    // Cancelling must neither close the advertisement nor end it early, so the wait below still
    // covers its full length: silent 0.2 s before the end, answered 0.2 s after it.
    ui_->cancel();
    pass(HostUi::kAdvertisementSeconds - 0.2f);
    EXPECT_TRUE(services_.delivered.empty());
    pass(0.4f);
    EXPECT_EQ(services_.delivered, (Delivered{{9, ""}}));
    EXPECT_FALSE(ui_->isOpen());
}

TEST_F(HostUiTest, SignInIsRememberedAcrossRestartsUntilSignedOut) {
    ui_->handleMessage(8, "");
    ASSERT_EQ(topKind(), "signin");
    EXPECT_NE(topTexts().find("ada"), std::string::npos);
    shot("signin-en");
    tapButton("Cancel");
    EXPECT_TRUE(services_.delivered.empty());

    ui_->handleMessage(8, "");
    tapButton("Sign in");
    EXPECT_EQ(services_.delivered, (Delivered{{7, ""}}));
    // The remembered sign-in is reported by start(). Clearing the list after the rebuild keeps the
    // check to that call alone.
    freshUi();
    services_.delivered.clear();
    ui_->start();
    EXPECT_EQ(services_.delivered, (Delivered{{7, ""}}));

    services_.delivered.clear();
    // Message 9 signs out and is answered with 8. The restart that follows then has to stay
    // silent, which shows that the sign-out was stored as well.
    ui_->handleMessage(9, "");
    EXPECT_EQ(services_.delivered, (Delivered{{8, ""}}));
    freshUi();
    services_.delivered.clear();
    ui_->start();
    EXPECT_TRUE(services_.delivered.empty());
    // While signed out, these three requests lead to the sign-in dialog with a reason, and
    // cancelling it sends nothing to the game.
    for (int id : {10, 11, 12}) {
        ui_->handleMessage(id, "");
        EXPECT_EQ(topKind(), "signin") << id;
        EXPECT_NE(topTexts().find("Sign in first"), std::string::npos) << id;
        shot("signin-first-en");
        ui_->cancel();
    }
    EXPECT_TRUE(services_.delivered.empty());
}

TEST_F(HostUiTest, AchievementsListShowsEveryAchievementAndWhenItWasEarned) {
    // An achievement reported while signed out leaves the unlock time at 0, so the same report can
    // still earn it after signing in.
    ui_->handleMessage(13, R"({"id":"click","inc":false,"value":1})");
    EXPECT_EQ(ui_->getAchievements().unlockedAt("click"), 0) << "kept while signed out";
    signIn();
    ui_->handleMessage(13, R"({"id":"click","inc":false,"value":1})");
    EXPECT_TRUE(ui_->isAchievementBannerShown());
    EXPECT_FALSE(ui_->isOpen()) << "the banner takes no input";
    shot("achievement-banner-en");
    // Long enough for the banner to have gone by itself.
    pass(3.2f);
    EXPECT_FALSE(ui_->isAchievementBannerShown());
    ui_->handleMessage(13, "not json");
    // An hour later the same achievement is reported again: the stored time must stay at the first
    // value, and no second banner may appear.
    engine::Clock::setFake(1767225600 + 3600);
    ui_->handleMessage(13, R"({"id":"click","inc":false,"value":1})");
    EXPECT_EQ(ui_->getAchievements().unlockedAt("click"), 1767225600) << "the first time counts";
    EXPECT_FALSE(ui_->isAchievementBannerShown());
    ui_->handleMessage(13, R"({"id":"achievement_alien_type_5","inc":false,"value":1})");
    shot("achievement-banner-alien-en");

    ui_->handleMessage(10, "");
    ASSERT_EQ(topKind(), "achievements");
    std::string all;
    // 12 aliens, 8 others, 7 series: 27 in pages of 5.
    for (int page = 0; page < 6; ++page) {
        // The texts are gathered before turning the page, so six rounds read all six pages (five
        // of 5 and one of 2) and the sixth press comes after the last has been read. Each round
        // counts on the focus being on Close again.
        all += topTexts();
        ui_->moveFocus(FocusDirection::Previous);  // from Close to Next
        ui_->press();
    }
    EXPECT_NE(all.find("1 / 6"), std::string::npos);
    EXPECT_NE(all.find("6 / 6"), std::string::npos);
    EXPECT_NE(all.find("First sale"), std::string::npos);
    EXPECT_NE(all.find("Earned 2026-01-01"), std::string::npos);
    EXPECT_NE(all.find("Collect every alien of series 7"), std::string::npos);
    EXPECT_NE(all.find("Own 6 buildings"), std::string::npos);
    shot("achievements-en");
}

TEST_F(HostUiTest, LeaderboardKeepsTheBestLevelAndWhenItWasReached) {
    signIn();
    ui_->handleMessage(11, "");
    EXPECT_NE(topTexts().find("No score yet"), std::string::npos);
    ui_->cancel();
    // Level 3 is followed by a lower score and then by a report with no score at all; neither may
    // replace the 3.
    for (const char* report :
         {R"({"id":"leaderboard_player_level","score":3})", R"({"id":"leaderboard_player_level","score":2})",
          R"({"id":"leaderboard_player_level"})"})
        ui_->handleMessage(14, report);
    ui_->handleMessage(11, "");
    EXPECT_NE(topTexts().find("Best level 3"), std::string::npos);
    EXPECT_NE(topTexts().find("Reached 2026-01-01"), std::string::npos);
    shot("leaderboard-en");
}

TEST_F(HostUiTest, GiftCodeIsTypedSentAndItsAnswerShown) {
    ui_->handleMessage(28, "");
    ASSERT_EQ(topKind(), "gift");
    // The typing comes in pieces: "mf1" and "00x" make "mf100x" with the newline dropped, erasing
    // takes off the x, and the 1 completes "mf1001".
    ui_->typeText("mf1");
    ui_->typeText("00x\n");
    ui_->eraseText();
    ui_->typeText("1");
    EXPECT_EQ(top()->getFieldText(), "mf1001");
    shot("gift-en");
    ui_->press();
    EXPECT_EQ(services_.delivered, (Delivered{{17, "mf1001"}}));
    // Message 29 brings the game's acceptance of the code just sent, and 30 below brings a
    // refusal; both depend on a code having been sent first.
    ui_->handleMessage(29, "");
    EXPECT_EQ(topKind(), "giftresult");
    EXPECT_NE(topTexts().find("Accepted: 300 coins"), std::string::npos);
    ui_->cancel();

    ui_->handleMessage(28, "");
    // Thirteen characters go in and twelve stay. Each takes three bytes in UTF-8, so the limit
    // counts characters, not bytes: the kept text is 36 bytes long.
    ui_->typeText("一二三四五六七八九十一二三");
    EXPECT_EQ(top()->getFieldText(), "一二三四五六七八九十一二");
    tapButton("Redeem");
    ui_->handleMessage(30, "");
    EXPECT_NE(topTexts().find("Refused"), std::string::npos);
    ui_->cancel();
    // The refusal above has already been shown, so no code is waiting for an answer; another one
    // must be logged and open nothing.
    testing_support::LogCapture log;
    ui_->handleMessage(30, "");
    EXPECT_FALSE(ui_->isOpen());
    EXPECT_TRUE(log.contains("no code asked for"));
}

TEST_F(HostUiTest, ShareShowsTheScreenshotAndOpensItWhereItCan) {
    ui_->handleMessage(23, "");
    EXPECT_NE(topTexts().find("/data/screenshot.png"), std::string::npos);
    shot("share-en");
    tapButton("Open the picture");
    EXPECT_EQ(services_.opened, std::vector<std::string>{"/data/screenshot.png"});
    ui_->cancel();
    // The button is left out when the host can't open files, so the lookup must give null while
    // the dialog itself still opens.
    services_.opener = false;
    ui_->handleMessage(23, "");
    EXPECT_EQ(top()->findButton("Open the picture"), nullptr);
    ui_->cancel();
    services_.screenshotExists = false;
    ui_->handleMessage(23, "");
    EXPECT_NE(topTexts().find("missing"), std::string::npos);
    ui_->cancel();
    ui_->handleMessage(27, "");
    EXPECT_EQ(topKind(), "moregames");
}

TEST_F(HostUiTest, FocusMovesByDirectionAndTouchesPressOnlyWhereTheyBeganAndEnded) {
    ui_->handleMessage(0, kPackOne);
    HostDialog* store = top();
    // Looks the focus up afresh at each call, so one helper serves after every move. It holds the
    // store pointer, which needs that dialog to stay open throughout.
    const auto focused = [store] { return store->getButtons()[store->getFocusIndex()]->getCaption(); };
    EXPECT_EQ(focused(), "Buy");
    ui_->moveFocus(FocusDirection::Right);
    EXPECT_EQ(focused(), "Buy") << "nothing to the right";
    ui_->moveFocus(FocusDirection::Left);
    EXPECT_EQ(focused(), "Cancel");
    // Directions follow the layout and stop at its edge: Cancel is left of Buy, and the failure
    // button is below. Next and Previous go round in a ring, which is how Buy and the failure
    // button come to be neighbours.
    ui_->moveFocus(FocusDirection::Down);
    EXPECT_EQ(focused(), "Fail the payment");
    ui_->moveFocus(FocusDirection::Next);
    EXPECT_EQ(focused(), "Buy");
    ui_->moveFocus(FocusDirection::Previous);
    EXPECT_EQ(focused(), "Fail the payment");

    const engine::Rect buy = store->findButton("Buy")->getBox(), cancel = store->findButton("Cancel")->getBox();
    // A touch that begins on Buy and ends on Cancel presses neither, and one at (20, 20), outside
    // the buttons, does not dismiss the dialog.
    ui_->touchBegan(engine::Vec2(buy.getMidX(), buy.getMidY()));
    ui_->touchEnded(engine::Vec2(cancel.getMidX(), cancel.getMidY()));
    ui_->touchBegan(engine::Vec2(20, 20));
    ui_->touchEnded(engine::Vec2(20, 20));
    EXPECT_TRUE(services_.delivered.empty());
    EXPECT_EQ(top(), store);
}

TEST_F(HostUiTest, DialogsSpeakTheGamesLanguage) {
    // Indexed by language: 0 is Traditional Chinese, 1 Simplified, 2 English. The first two share
    // a store title, so it is the leave question that tells them apart.
    const char* const storeTitles[] = {"商店", "商店", "Store"};
    const char* const leave[] = {"要離開遊戲嗎？", "要离开游戏吗？", "Leave the game?"};
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        // The atlases are per language too, so they are swapped before the UI that draws from them
        // is rebuilt.
        loadAtlases(language);
        freshUi(language);
        ui_->handleMessage(0, kPackOne);
        EXPECT_EQ(top()->getTitle(), storeTitles[language]);
        std::string name = "-";
        name += std::to_string(language);  // not "-" + ...: GCC 12 at -O2 reports that as an overlapping copy
        shot("store" + name);
        ui_->cancel();
        ui_->handleMessage(1, "");
        EXPECT_EQ(top()->getTitle(), leave[language]);
        shot("leave" + name);
        ui_->cancel();
        services_.records.clear();
        signIn();
        ui_->handleMessage(10, "");
        shot("achievements" + name);
        ui_->cancel();
        ui_->handleMessage(28, "");
        ui_->typeText("GC1008");
        shot("gift" + name);
        ui_->cancel();
        // The video can't be cancelled, so it is left open: the background call is made over it
        // for the paused shot, and the next round's new UI discards it.
        ui_->handleMessage(24, "");
        shot("video" + name);
        ui_->setBackground(true);
        shot("paused" + name);
    }
}

// A dialog asked for while the game still loads the atlas it is drawn from waits for it, with
// its message, rather than opening without its pictures; once nothing is loading it opens as it is.
TEST_F(HostUiTest, DialogsAskedForWhileTheirPicturesLoadOpenOnceTheyAreIn) {
    auto& frames = engine::SpriteFrameCache::getInstance();
    // Frames and texture are both removed so that the asynchronous load has real work to do and is
    // still pending when the dialogs are asked for.
    frames.removeSpriteFramesFromFile("image/shared.plist");
    engine::TextureCache::getInstance().removeTextureForKey("image/shared.png");
    frames.addSpriteFramesWithFileAsync("image/shared.plist", nullptr);
    // Two requests by different routes, a direct call and a message, so the wait has to cover both
    // and keep their order.
    ui_->showSaveUnreadable();
    ui_->handleMessage(ToAndroidEvent_BackKey, "");
    EXPECT_FALSE(ui_->isOpen());
    // The load is finished in stages: the decode, one turn of the Director's loop, then one update
    // of the UI. Only after the last are the dialogs expected.
    engine::TextureCache::getInstance().waitForPendingDecodes();
    engine::Director::getInstance()->mainLoop(1.0f / 30.0f);
    ui_->update(1.0f / 30.0f);
    ASSERT_NE(frames.findSpriteFrame("panel_medium.png"), nullptr);
    // The later request lies on top, so cancelling it uncovers the save notice that was asked for
    // first.
    EXPECT_EQ(topKind(), "leave") << "both opened, in the order asked for";
    ui_->cancel();
    EXPECT_EQ(topKind(), "savenotice");
    ui_->cancel();

    // The frames are gone again, but this time no load is under way, so waiting would have no end
    // and the dialog has to open within the call.
    frames.removeSpriteFramesFromFile("image/shared.plist");
    ui_->handleMessage(ToAndroidEvent_BackKey, "");
    EXPECT_EQ(topKind(), "leave") << "nothing loading: it opens without waiting";
}

}  // namespace
