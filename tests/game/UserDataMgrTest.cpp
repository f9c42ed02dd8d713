/*
 * Exercises the player's state through the singleton that holds it: counters, owned items, food,
 * sign-in days and the energy countdown. Expected results are often tables run in a loop; in the
 * experience and food tests each row starts from what the row before left behind. Time comes from
 * the fixture's now_, which setNow moves, and day boundaries come from midnightOf. Where the saved
 * file matters, a test calls reload and goes on with the manager it returns.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/user/UserDataMgr.h"
#include "tests/support/PlayerStateFixture.h"

namespace {

using Message = engine::RecordingHostLink::Message;

class UserDataMgrTest : public testing_support::PlayerStateFixture {
protected:
    UserDataMgr* user() { return UserDataMgr::GetInstance(); }
};

TEST_F(UserDataMgrTest, NewPlayerState) {
    UserDataMgr* u = user();
    EXPECT_EQ(u->getCoin(), 0);
    EXPECT_EQ(u->getPlayerLv(), 1);
    EXPECT_EQ(u->getPlayerExp(), 0);
    EXPECT_EQ(u->getDailySignInCount(), 0);
    EXPECT_EQ(u->getLastGetSignInRewardTime(), 0u);
    EXPECT_EQ(u->getPayTimes(), 0);
    EXPECT_EQ(u->getEnergyStartTime(), 0u);
    EXPECT_EQ(u->getEnergyLengthOfTime(), 0u);
    EXPECT_EQ(u->getRecordTime(), 0u);
    EXPECT_EQ(u->GetPlanetData(), std::vector<ePlanetType>{ePlanetType_0});
    EXPECT_EQ(u->GetBuildingData(), std::vector<eBuildingType>{eBuildingType_0});
    EXPECT_EQ(u->getUsingPlanet(), ePlanetType_0);
    EXPECT_EQ(u->getUsingBuilding(), eBuildingType_0);
    EXPECT_EQ(u->GetFoodDataMap(), (std::map<int, int>{{1, 10}}));
    EXPECT_TRUE(u->GetAlienAtlasData().empty());
    EXPECT_TRUE(u->GetTheFieldAlienData().empty());
    EXPECT_TRUE(u->GetGiftCodeRewardGetData().empty());
    EXPECT_TRUE(u->getNotice());
    EXPECT_FALSE(u->getAlreadyNewPlayerTech());
    EXPECT_FALSE(u->getAlreadyGetAlienTech());
    // Day 1 is open at once because no reward has been taken: the count is 0 and the stored reward
    // time is 0, far before today.
    EXPECT_TRUE(u->CheckSignInReward(1));
    EXPECT_FALSE(fileExists(savePath()));  // loading never writes the save
}

// Going back to the new-player values is not a wipe. Food 1 has 10 + 5 = 15 and keeps it: the
// starting 10 is neither added again nor put back. Coins do drop from 77 to 0.
TEST_F(UserDataMgrTest, SetUserNewDataKeepsOtherEntriesAndTheDayCounter) {
    UserDataMgr* u = user();
    u->AddPlanetData(ePlanetType_3);
    u->AddFoodNum(1, 5);
    u->AddFoodNum(2, 4);
    u->setPlayTimesInOneDay(3);
    u->setCoin(77);
    u->SetUserNewData();
    EXPECT_EQ(u->GetPlanetData(), (std::vector<ePlanetType>{ePlanetType_0, ePlanetType_3}));
    EXPECT_EQ(u->GetFoodDataMap(), (std::map<int, int>{{1, 15}, {2, 4}}));
    EXPECT_EQ(u->getPlayTimesInOneDay(), 3);
    EXPECT_EQ(u->getCoin(), 0);
}

TEST_F(UserDataMgrTest, MaskedCountersShowTrueValuesAndSaturate) {
    UserDataMgr* u = user();
    // A row sets both counters to the same number and adds the same amount; they differ just in
    // their floor. 100 with -250 added would be -150, which is held at 0 for coins and at 1 for
    // the level. INT_MAX - 5 plus 100 does not fit an int and has to stop at INT_MAX.
    struct Case {
        int set;
        int add;
        int coin;   // never below 0
        int level;  // never below 1
    };
    const Case cases[] = {
        {0, 250, 250, 250},
        {100, -250, 0, 1},
        {INT_MAX - 5, 100, INT_MAX, INT_MAX},
        {5, INT_MIN, 0, 1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {7, 0, 7, 7},
    };
    for (const Case& c : cases) {
        u->setCoin(c.set);
        u->AddCoin(c.add);
        EXPECT_EQ(u->getCoin(), c.coin) << c.set << " + " << c.add;
        // The floor of 1 belongs to the addition, not to this setter: in the first row 0 + 250
        // gives 250, where a level raised to 1 beforehand would give 251.
        u->setPlayerLv(c.set);
        u->AddPlayerLv(c.add);
        EXPECT_EQ(u->getPlayerLv(), c.level) << c.set << " + " << c.add;
        u->setPlayerExp(c.set);
        EXPECT_EQ(u->getPlayerExp(), c.set);
    }
}

TEST_F(UserDataMgrTest, HugeExperienceAndCollectionCountsSaturate) {
    UserDataMgr* u = user();
    u->setPlayerLv(INT_MAX);
    u->AddExp(INT_MAX);
    u->AddExp(INT_MAX);  // level INT_MAX needs the fallback 10000: one level-up, held at the top
    EXPECT_EQ(u->getPlayerLv(), INT_MAX);
    // The exact remainder is left open; what matters is that adding INT_MAX twice did not wrap to
    // a negative number.
    EXPECT_GE(u->getPlayerExp(), 0);
    u->AddAlienAtlasNum(eAlienType_4, INT_MAX);
    u->AddAlienAtlasNum(eAlienType_4, INT_MAX);
    EXPECT_EQ(u->GetAlienGetNum(eAlienType_4), INT_MAX);
}

// A call adds the amount and then takes at most one level. From level 2 with 0, adding 100 pays 30
// and leaves 70 at level 3, though 70 would also cover the next 60. Adding 0 then takes that
// waiting level and leaves 10. Taking 20 away from 10 stops at 0, and the level stays.
TEST_F(UserDataMgrTest, AddExpGainsOneLevelPerCall) {
    UserDataMgr* u = user();
    struct Step {
        int amount;
        int level;
        int exp;
        bool levelUp;
    };
    // Level 1 needs 20, level 2 needs 30, level 3 needs 60.
    const Step steps[] = {
        {19, 1, 19, false}, {1, 2, 0, true},   {100, 3, 70, true},
        {0, 4, 10, true},   {0, 4, 10, false}, {-20, 4, 0, false},
    };
    int levelUps = 0;
    for (const Step& s : steps) {
        u->AddExp(s.amount);
        EXPECT_EQ(u->getPlayerLv(), s.level) << s.amount;
        EXPECT_EQ(u->getPlayerExp(), s.exp) << s.amount;
        // The bool counts as 0 or 1. Comparing after each step shows that the event is raised
        // inside the call that gains the level.
        levelUps += s.levelUp;
        EXPECT_EQ(static_cast<int>(events_.size()), levelUps);
    }
    std::vector<Message> expected = {
        {14, R"({"id":"leaderboard_player_level","score":2})"},
        {14, R"({"id":"leaderboard_player_level","score":3})"},
        {14, R"({"id":"leaderboard_player_level","score":4})"},
    };
    EXPECT_EQ(host_.messages(), expected);
    for (const std::string& event : events_) EXPECT_EQ(event, CustomEvents::LevelUp);
}

// Level 99 needs 99000: 98999 is one short, and 1 more reaches level 100 with nothing left over.
// From level 100 the need falls to the flat 10000, so 9999 is again one short.
TEST_F(UserDataMgrTest, AddExpBeyondTheCurveUsesTheFallbackNeed) {
    UserDataMgr* u = user();
    u->setPlayerLv(99);
    u->AddExp(98999);
    EXPECT_EQ(u->getPlayerLv(), 99);
    u->AddExp(1);
    EXPECT_EQ(u->getPlayerLv(), 100);
    u->AddExp(9999);
    EXPECT_EQ(u->getPlayerLv(), 100);
    u->AddExp(1);
    EXPECT_EQ(u->getPlayerLv(), 101);
    EXPECT_EQ(u->getPlayerExp(), 0);
}

TEST_F(UserDataMgrTest, SignInDaysFollowLocalMidnight) {
    UserDataMgr* u = user();
    const std::time_t today = midnightOf(now_);
    ASSERT_TRUE(u->CheckSignInReward(1));
    EXPECT_FALSE(u->CheckSignInReward(2));
    u->GetSignInReward(1);
    EXPECT_EQ(u->getDailySignInCount(), 1);
    // The stored time is the local midnight of the claim's day, not the moment of the claim, so
    // later checks compare calendar days.
    EXPECT_EQ(u->getLastGetSignInRewardTime(), static_cast<std::uint32_t>(today));
    // Claiming a reward writes the save by itself; nothing here calls save().
    EXPECT_TRUE(fileExists(savePath()));

    struct Case {
        std::time_t at;
        int day;
        bool allowed;
    };
    const Case cases[] = {
        {today + 86399, 2, false},     // still the same calendar day
        {today + 86400, 2, true},      // the next day has begun
        {today + 5 * 86400, 2, true},  // a skipped day does not reset the count
        {today + 86400, 3, false},     // days are taken in order
        {today + 86400, 1, false},     // day 1 again only after the seventh
        {today - 86400, 2, false},     // a clock set back never opens a reward
    };
    // Checking changes no state, so the rows stay independent: the count is still 1 and day 2 is
    // the next in order for all of them.
    for (const Case& c : cases) {
        setNow(c.at);
        EXPECT_EQ(u->CheckSignInReward(c.day), c.allowed) << "day " << c.day << " at +" << (c.at - today);
    }
}

TEST_F(UserDataMgrTest, AfterTheSeventhDayANewCycleStartsOnALaterDay) {
    UserDataMgr* u = user();
    const std::time_t today = midnightOf(now_);
    u->setDailySignInCount(6);
    u->GetSignInReward(7);
    // Once the seventh reward is taken, neither the first nor an eighth is open on the same day.
    EXPECT_FALSE(u->CheckSignInReward(1));
    EXPECT_FALSE(u->CheckSignInReward(8));

    setNow(today + 3600 * 20);
    EXPECT_EQ(reload()->getDailySignInCount(), 7);  // same day: kept
    setNow(today + 86400 + 60);
    UserDataMgr* later = reload();
    // The count goes from 7 back to 0 when the state is loaded on a later day, which is why the
    // test reloads instead of just moving the clock.
    EXPECT_EQ(later->getDailySignInCount(), 0);
    EXPECT_TRUE(later->CheckSignInReward(1));
}

TEST_F(UserDataMgrTest, EnergyTimes) {
    UserDataMgr* u = user();
    const auto now = static_cast<std::uint32_t>(now_);
    // The remaining time is start + length - now and turns negative after the end: -700 + 600 =
    // -100. It is 0 when no length is set, and never more than the length, even with a start 30
    // days ahead. The elapsed time has two meanings: while the energy runs it counts from the
    // record time (30), afterwards from the end of the period (100, not 650). The shut-down time
    // is now - record, and 0 for a missing or future record.
    struct Case {
        const char* what;
        std::uint32_t start, length, record;
        int remaining;
        bool running;
        int elapsed;
        int shutDown;
    };
    const Case cases[] = {
        {"never started", 0, 0, 0, 0, false, 0, 0},
        {"start without length", now - 10, 0, now - 5, 0, false, 10, 5},
        {"running", now - 100, 600, now - 30, 500, true, 30, 30},
        {"ended 100 s ago", now - 700, 600, now - 650, -100, false, 100, 650},
        {"ends right now", now - 600, 600, now - 1, 0, false, 0, 1},
        {"saved in the future", now - 100, 600, now + 50, 500, true, 0, 0},
        {"clock moved back before the start", now + 30 * 86400, 600, now + 30 * 86400, 600, true, 0, 0},
    };
    for (const Case& c : cases) {
        u->setEnergyStartTime(c.start);
        u->setEnergyLengthOfTime(c.length);
        u->setRecordTime(c.record);
        EXPECT_EQ(u->GetEnergyRemainingTime(), c.remaining) << c.what;
        // Both outputs start with values the row does not expect, so a call that left one
        // unwritten would fail.
        bool running = !c.running;
        int elapsed = -1;
        u->GetEnergyElapsedTime(running, elapsed);
        EXPECT_EQ(running, c.running) << c.what;
        EXPECT_EQ(elapsed, c.elapsed) << c.what;
        EXPECT_EQ(u->GetShutDownElapsedTime(), c.shutDown) << c.what;
    }
}

TEST_F(UserDataMgrTest, AClockMovedBackNeverLengthensTheEnergyPeriod) {
    UserDataMgr* u = user();
    u->setEnergyStartTime(static_cast<std::uint32_t>(now_ - 200));
    u->setEnergyLengthOfTime(600);
    setNow(now_ - 30 * 86400);
    EXPECT_EQ(u->GetEnergyRemainingTime(), 600);
    // The start now lies almost 30 days ahead of the clock. Settling moves it to the present,
    // which begins a full period of 600 again.
    u->SettleEnergyClock();
    EXPECT_EQ(u->getEnergyStartTime(), static_cast<std::uint32_t>(now_));
    setNow(now_ + 100);
    EXPECT_EQ(u->GetEnergyRemainingTime(), 500);  // the countdown runs on from the new clock
    // With the start in the past, settling again changes nothing, so repeated calls do not stretch
    // the period.
    u->SettleEnergyClock();
    EXPECT_EQ(u->GetEnergyRemainingTime(), 500);
    // A save settles too: the period in the file ends at most its length after the save.
    u->setEnergyStartTime(static_cast<std::uint32_t>(now_ + 86400));
    u->save();
    EXPECT_EQ(u->getEnergyStartTime(), static_cast<std::uint32_t>(now_));
    EXPECT_EQ(reload()->GetEnergyRemainingTime(), 600);
}

TEST_F(UserDataMgrTest, OwnedPlanetsAndBuildingsKeepOrderWithoutDuplicates) {
    UserDataMgr* u = user();
    u->AddPlanetData(ePlanetType_4);
    u->AddPlanetData(ePlanetType_2);
    u->AddPlanetData(ePlanetType_4);
    u->AddPlanetData(ePlanetType_0);
    // The order is that of first acquisition: 4, 2, 4, 0 added after the initial 0 leave 0, 4, 2.
    EXPECT_EQ(u->GetPlanetData(), (std::vector<ePlanetType>{ePlanetType_0, ePlanetType_4, ePlanetType_2}));
    EXPECT_TRUE(u->PossessPlanet(ePlanetType_2));
    EXPECT_FALSE(u->PossessPlanet(ePlanetType_8));
    u->AddBuildingData(eBuildingType_8);
    u->AddBuildingData(eBuildingType_8);
    EXPECT_EQ(u->GetBuildingData(), (std::vector<eBuildingType>{eBuildingType_0, eBuildingType_8}));
    EXPECT_TRUE(u->PossessBuilding(eBuildingType_8));
    EXPECT_FALSE(u->PossessBuilding(eBuildingType_1));
}

// Owning an alien means having an entry, whatever its count. A negative amount is ignored as a
// whole: -1 creates no entry, and -5 leaves 3 at 3 instead of lowering it to 0. AddAlienAtlas
// creates an entry with count 0 and leaves an existing count alone, so a count of 0 does not tell
// whether the alien is owned.
TEST_F(UserDataMgrTest, CollectionCounts) {
    UserDataMgr* u = user();
    u->AddAlienAtlasNum(eAlienType_3, -1);
    EXPECT_FALSE(u->PossessAlien(eAlienType_3));
    u->AddAlienAtlasNum(eAlienType_3, 1);
    EXPECT_TRUE(u->PossessAlien(eAlienType_3));
    EXPECT_EQ(u->GetAlienGetNum(eAlienType_3), 1);
    u->AddAlienAtlasNum(eAlienType_3, 2);
    u->AddAlienAtlasNum(eAlienType_3, -5);
    EXPECT_EQ(u->GetAlienGetNum(eAlienType_3), 3);
    u->AddAlienAtlas(eAlienType_3);
    EXPECT_EQ(u->GetAlienGetNum(eAlienType_3), 3);
    u->AddAlienAtlas(eAlienType_7);
    EXPECT_TRUE(u->PossessAlien(eAlienType_7));
    EXPECT_EQ(u->GetAlienGetNum(eAlienType_7), 0);
    EXPECT_EQ(u->GetAlienGetNum(eAlienType_9), 0);
}

// Unlike the alien counts, a negative amount is applied here and held at 0: 3 - 5 gives 0.
TEST_F(UserDataMgrTest, FoodCountsNeverGoBelowZero) {
    UserDataMgr* u = user();
    struct Step {
        int food;
        int delta;
        std::map<int, int> stock;
    };
    const Step steps[] = {
        {2, 3, {{1, 10}, {2, 3}}},
        {2, -5, {{1, 10}, {2, 0}}},  // the entry stays at 0
        {3, 0, {{1, 10}, {2, 0}}},   // nothing for a food without entry
        {3, -2, {{1, 10}, {2, 0}}},
        {2, 4, {{1, 10}, {2, 4}}},
        {1, INT_MAX, {{1, INT_MAX}, {2, 4}}},  // saturates instead of overflowing
    };
    for (const Step& s : steps) {
        u->AddFoodNum(s.food, s.delta);
        EXPECT_EQ(u->GetFoodDataMap(), s.stock) << s.food << " " << s.delta;
    }
    EXPECT_EQ(u->GetFoodNum(2), 4);
    EXPECT_EQ(u->GetFoodNum(5), 0);
}

TEST_F(UserDataMgrTest, FieldAliensAndGiftCodes) {
    UserDataMgr* u = user();
    TheFieldAlienData alien;
    alien.AlienLv = 3;
    u->SetTheFieldAlien({{eAlienType_5, {alien, alien}}});
    ASSERT_EQ(u->GetTheFieldAlienData().at(eAlienType_5).size(), 2u);
    // The given map replaces the old one entirely, so an empty map clears the field.
    u->SetTheFieldAlien({});
    EXPECT_TRUE(u->GetTheFieldAlienData().empty());

    EXPECT_FALSE(u->CheckGiftCodeAlreadyGet(eGiftCodeFirm_TW));
    u->SetGiftCodeAlreadyGet(eGiftCodeFirm_TW);
    // Marking the same code twice must leave a single record.
    u->SetGiftCodeAlreadyGet(eGiftCodeFirm_TW);
    EXPECT_TRUE(u->CheckGiftCodeAlreadyGet(eGiftCodeFirm_TW));
    EXPECT_EQ(u->GetGiftCodeRewardGetData().size(), 1u);
}

}  // namespace
