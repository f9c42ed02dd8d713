/*
 * Feeds the host bridge numbered text messages and direct calls, then compares what comes out:
 * messages and calls recorded by the host link, events posted inside the game, log lines and
 * stored player data. The recorders belong to the fixture and keep adding up during a test, so
 * tests clear them just before a step whose exact output they compare. Time comes from the
 * fixture's clock through now_ and setNow, which lets the advertisement and energy tests jump by
 * seconds or days.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/app/NotifierDelegate.h"
#include "game/app/ObserverDelegate.h"
#include "game/host/AndroidEventMgr.h"
#include "tests/support/PlayerStateFixture.h"

namespace {

using Message = engine::RecordingHostLink::Message;
using Method = engine::RecordingHostLink::Method;

// bridge() fetches the singleton on each call, while receive() goes through the static entry and
// needs no pointer from the test.
class AndroidEventMgrTest : public testing_support::PlayerStateFixture {
protected:
    AndroidEventMgr* bridge() { return AndroidEventMgr::GetInstance(); }
    void receive(int type, const std::string& text) { AndroidEventMgr::ReceiveHostMessage(type, text); }
};

TEST_F(AndroidEventMgrTest, InitFindsTheActivityAndResetsItsState) {
    AndroidEventMgr* b = bridge();
    EXPECT_TRUE(b->getHasActivity());
    EXPECT_FALSE(b->getIsSignIn());
    // The wait between advertisements starts counting at this moment, which is why CheckInsertAD
    // refuses when asked at the start time itself.
    EXPECT_EQ(b->getLastADTime(), static_cast<std::uint32_t>(now_));
    EXPECT_EQ(b->getClickCounter(), 0);
    EXPECT_EQ(b->getHostValue(), 0);
    EXPECT_EQ(b->getLanguage(), "");
    ASSERT_FALSE(host_.calls().empty());
    EXPECT_EQ(host_.calls().front().method, Method::GetActivityObj);
}

TEST_F(AndroidEventMgrTest, WithoutAnActivityNothingIsSent) {
    engine::RecordingHostLink bare;
    bare.setMissing(Method::GetActivityObj);
    // Has to stand before bridge(): the log check below expects the activity lookup to have failed
    // against this link, not the fixture's.
    engine::RecordingHostLink::Install install(bare);
    AndroidEventMgr* b = bridge();
    EXPECT_TRUE(log_.contains("no mActivity"));
    EXPECT_FALSE(b->getHasActivity());
    b->SendMessageToJava(ToAndroidEvent_BackKey, "");
    // A refused gift code otherwise answers the host with message 30, so the empty list shows that
    // replies are dropped as well as direct sends.
    receive(17, "bad");
    EXPECT_TRUE(bare.messages().empty());
}

TEST_F(AndroidEventMgrTest, AddCoinsReadsTheTextLikeAtoiAndRefreshes) {
    // The second field is the total expected afterwards, not the amount: "  -40xyz" skips the
    // blanks, reads -40 and stops at the x, so 1000 becomes 960. Text with no leading number
    // counts as 0.
    struct Case {
        const char* text;
        int added;
    };
    // From 1000 coins; the count saturates and never goes below 0.
    const Case cases[] = {
        {"250", 1250}, {"ten", 1000}, {"  -40xyz", 960}, {"", 1000}, {"99999999999", INT_MAX}, {"-99999999999", 0},
    };
    for (const Case& c : cases) {
        UserDataMgr::GetInstance()->setCoin(1000);
        events_.clear();
        receive(12, c.text);
        EXPECT_EQ(UserDataMgr::GetInstance()->getCoin(), c.added) << c.text;
        // Exactly one refresh is expected even where the count does not change, as with "ten".
        EXPECT_EQ(events_, std::vector<std::string>{CustomEvents::RefreshUI}) << c.text;
    }
    receive(12, "99999999999");  // twice from a count already at the top
    EXPECT_EQ(UserDataMgr::GetInstance()->getCoin(), INT_MAX);
}

TEST_F(AndroidEventMgrTest, LanguageAndHostValueAreStored) {
    receive(13, "2");
    EXPECT_EQ(bridge()->getLanguage(), "2");
    EXPECT_TRUE(log_.contains("AndroidEventMgr Receive Language: 2"));
    receive(14, "12abc");
    EXPECT_EQ(bridge()->getHostValue(), 12);
    // Text without a number replaces the stored 12 with 0; the earlier value is not kept.
    receive(14, "x");
    EXPECT_EQ(bridge()->getHostValue(), 0);
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(host_.messages().empty());
}

TEST_F(AndroidEventMgrTest, MessagesPostTheirEvents) {
    struct Case {
        int type;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {7, {CustomEvents::ChangeSignInState}},
        {8, {CustomEvents::ChangeSignInState}},
        {11, {CustomEvents::VideoAdsComplete}},
        {18, {CustomEvents::LevelUpGiveReward}},
        {9, {}},
        {6, {}},
        {-3, {}},
    };
    // Whole lists are compared, so a doubled or extra event fails just as a missing one does.
    for (const Case& c : cases) {
        events_.clear();
        receive(c.type, "");
        EXPECT_EQ(events_, c.events) << c.type;
    }
}

TEST_F(AndroidEventMgrTest, ResumeMessageResumesTheDirector) {
    engine::Director::getInstance()->pause();
    receive(9, "");
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(AndroidEventMgrTest, ScreenMessagesAndUnknownTypesAreForwarded) {
    ObserverDelegate scene;
    std::vector<std::pair<int, std::string>> seen;
    // Types 7 and 12 are registered as well, so that their absence from the expected list proves
    // something.
    for (int type : {0, 1, 2, 3, 4, 7, 12, 99}) {
        // The type is captured by value because the loop variable is gone when the callback runs;
        // the list is captured by reference so that all callbacks append to it in order of
        // arrival.
        scene.RegediterNotifier(bridge(), type, [&seen, type](std::string text) { seen.emplace_back(type, text); });
    }
    receive(0, R"({"ItemID":5})");
    receive(1, "f");
    receive(2, "");
    receive(3, "p");
    receive(4, "r");
    receive(7, "");
    receive(12, "5");
    receive(99, "other");
    std::vector<std::pair<int, std::string>> expected = {
        {0, R"({"ItemID":5})"}, {1, "f"}, {2, ""}, {3, "p"}, {4, "r"}, {99, "other"},
    };
    EXPECT_EQ(seen, expected);  // 7 and 12 are the bridge's own
    // The callbacks refer to the list, which is destroyed before the observer, so they are removed
    // while it still exists.
    scene.UnRegediterAllNotifier();
}

TEST_F(AndroidEventMgrTest, ExitForwardsThenFinishesThenEndsTheEngine) {
    ObserverDelegate scene;
    bool userAliveDuringExit = false;
    scene.RegediterNotifier(bridge(), 5, [&](std::string) {
        userAliveDuringExit = !engine::Director::getInstance()->isEnded();
        // Changing the count inside the callback dates the save: 321 can reach the saved text only
        // if saving comes after forwarding.
        UserDataMgr::GetInstance()->setCoin(321);
    });
    receive(5, "");
    EXPECT_TRUE(userAliveDuringExit);
    // Finish saved the state as of the exit and destroyed the managers, unregistering the scene.
    EXPECT_NE(savedJson().find(R"("Coin":321)"), std::string::npos);
    EXPECT_TRUE(scene.getNotifierList().empty());
    engine::Director::getInstance()->mainLoop(0.0f);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(AndroidEventMgrTest, GiftCodeCheck) {
    // A code passes with six bytes, an issuer's prefix in either case, and four digits that are
    // above the lower bound and a multiple of the divisor. The accepted 1001, 1008, 2002 and 9996
    // are all multiples of 7, while 1009 leaves 2 - 1 = 1 over 1008. 0007 is a multiple too, so
    // the bound alone refuses it.
    struct Case {
        const char* code;
        int firm;  // -1: refused
    };
    const Case cases[] = {
        {"MF1008", eGiftCodeFirm_MF},
        {"mf1008", eGiftCodeFirm_MF},
        {"gC2002", eGiftCodeFirm_GC},
        {"SD9996", eGiftCodeFirm_SD},
        {"TW1001", eGiftCodeFirm_TW},
        {"MF100", -1},    // five characters
        {"MF10080", -1},  // seven characters
        {"", -1},
        {"XX1008", -1},  // no issuer's prefix
        {"Unknow", -1},  // the fallback issuer is nobody's prefix
        {"MF10a8", -1},  // a letter among the digits
        {"MF-108", -1},
        {"MF1000", -1},  // not above the lower bound
        {"MF0007", -1},
        {"MF1009", -1},                    // not a multiple of the divisor
        {"\xe4\xb8\xad\xe6\x96\x87", -1},  // six bytes of two Chinese characters
    };
    for (const Case& c : cases) {
        host_.clear();
        events_.clear();
        giftFirms_.clear();
        receive(17, c.code);
        // A refusal is reported to the host alone; the game itself sees no event.
        if (c.firm < 0) {
            EXPECT_EQ(host_.messages(), (std::vector<Message>{{30, ""}})) << c.code;
            EXPECT_TRUE(events_.empty()) << c.code;
        } else {
            EXPECT_TRUE(host_.messages().empty()) << c.code;
            EXPECT_EQ(giftFirms_, std::vector<int>{c.firm}) << c.code;
        }
    }
}

TEST_F(AndroidEventMgrTest, GiftCodeRuleIsASetting) {
    AndroidEventMgr* b = bridge();
    EXPECT_EQ(b->getGiftCodeLowerBound(), AndroidEventMgr::kDefaultGiftCodeLowerBound);
    EXPECT_EQ(b->getGiftCodeDivisor(), AndroidEventMgr::kDefaultGiftCodeDivisor);
    // With bound 0 and divisor 1, the number 1 passes because 1 > 0 and 1 % 1 is 0; the default
    // bound would refuse it.
    b->setGiftCodeRule(0, 1);
    receive(17, "AR0001");
    EXPECT_EQ(giftFirms_, std::vector<int>{eGiftCodeFirm_AR});
    // A zero divisor would make the remainder undefined, so the call is refused as a whole: the
    // bound stays 0 and does not become 10.
    b->setGiftCodeRule(10, 0);
    EXPECT_TRUE(log_.contains("gift-code divisor 0 refused"));
    EXPECT_EQ(b->getGiftCodeLowerBound(), 0);
    EXPECT_EQ(b->getGiftCodeDivisor(), 1);
}

TEST_F(AndroidEventMgrTest, InterstitialAdvertisementsAtMostEveryFiveMinutes) {
    AndroidEventMgr* b = bridge();
    const std::time_t start = now_;
    // The rows are one continuous sequence on one bridge, so their order matters: each allowed row
    // restarts the wait. After the one at 300, 599 is only 299 seconds later and is refused, while
    // 900 is 600 later and passes.
    struct Case {
        std::time_t at;
        bool allowed;
    };
    const Case cases[] = {
        {start, false},
        {start + 299, false},
        {start + 300, true},
        {start + 300, false},
        {start + 599, false},
        {start + 900, true},
        {start + 100, false},  // a clock set back
        {start + 1200, true},
        // A clock set back by 30 days: the next advertisement is at most 300 seconds away.
        {start + 1200 - 30 * 86400, false},
        {start + 1499 - 30 * 86400, false},
        {start + 1500 - 30 * 86400, true},
    };
    for (const Case& c : cases) {
        setNow(c.at);
        EXPECT_EQ(b->CheckInsertAD(), c.allowed) << (c.at - start);
    }
}

TEST_F(AndroidEventMgrTest, AchievementsOnlyWhileSignedIn) {
    AndroidEventMgr* b = bridge();
    host_.clear();
    b->NotifyUnlockAchievement("click", false, 1);
    EXPECT_TRUE(host_.messages().empty());
    receive(7, "");
    EXPECT_TRUE(b->getIsSignIn());
    b->NotifyUnlockAchievement("click", false, 1);
    // Quotes in the id must arrive escaped, or the host would get broken JSON; the negative value
    // goes through unchanged.
    b->NotifyUnlockAchievement("say \"hi\"", true, -2);
    receive(8, "");
    b->NotifyUnlockAchievement("click", false, 1);
    std::vector<Message> expected = {
        {13, R"({"id":"click","inc":false,"value":1})"},
        {13, R"({"id":"say \"hi\"","inc":true,"value":-2})"},
    };
    EXPECT_EQ(host_.messages(), expected);
}

TEST_F(AndroidEventMgrTest, EnergyQueryFollowsTheNoticeSwitch) {
    UserDataMgr* u = UserDataMgr::GetInstance();
    // Remaining time is start plus length minus now: -100 + 600 = 500. A further 700 seconds gives
    // -200, so an overdue time is reported as negative and not cut to 0.
    u->setEnergyStartTime(static_cast<std::uint32_t>(now_ - 100));
    u->setEnergyLengthOfTime(600);
    EXPECT_EQ(AndroidEventMgr::GetNativeEnergyRemainingTime(), 500);
    EXPECT_TRUE(log_.contains("time = 500"));
    setNow(now_ + 700);
    EXPECT_EQ(AndroidEventMgr::GetNativeEnergyRemainingTime(), -200);
    // The switch wins over the clock: the answer is 0 although the times still give -200.
    u->setNotice(false);
    EXPECT_EQ(AndroidEventMgr::GetNativeEnergyRemainingTime(), 0);
    EXPECT_TRUE(log_.contains("time = 0"));
}

TEST_F(AndroidEventMgrTest, ClickCounterIsTrueEveryTenthCall) {
    AndroidEventMgr* b = bridge();
    std::vector<int> trueAt;
    for (int call = 1; call <= 30; ++call)
        if (b->IncrementClickCounter()) trueAt.push_back(call);
    EXPECT_EQ(trueAt, (std::vector<int>{10, 20, 30}));
}

TEST_F(AndroidEventMgrTest, HostQueriesAndStatistics) {
    AndroidEventMgr* b = bridge();
    host_.setSimServiceType(1);
    EXPECT_EQ(b->GetChannelID(), "GooglePlay");
    EXPECT_TRUE(log_.contains("id = GooglePlay"));
    EXPECT_EQ(b->GetCN_SimServiceType(), 1);
    // With both methods missing, each query falls back to a fixed answer, and both log the same
    // line, hence the repeated entry expected below.
    host_.setMissing(Method::GetMetaData);
    host_.setMissing(Method::GetCNSimServiceType);
    log_.clear();
    EXPECT_EQ(b->GetChannelID(), "null");
    EXPECT_EQ(b->GetCN_SimServiceType(), 4);
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{"cant find ChannelID", "cant find ChannelID"}));

    host_.clear();
    log_.clear();
    b->OnStatisticsEvent("open", 1);
    b->OnRecordEvent("rec", 2);
    b->OnGuanKaEvent("start", "m7", "quit");
    // The third call takes no number, so its recorded value is 0. The numbers of the other two
    // reach the host but not the log.
    std::vector<engine::RecordingHostLink::Call> calls = {
        {Method::OnEvent, {"open"}, 1},
        {Method::OnRecordEvent, {"rec"}, 2},
        {Method::OnGuanKaEvent, {"start", "m7", "quit"}, 0},
    };
    EXPECT_EQ(host_.calls(), calls);
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{"event id = open", "event id = rec", "eventString = start",
                                                      "missionId = m7", "cause = quit"}));
}

}  // namespace
