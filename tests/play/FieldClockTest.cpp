// The field's clock: how the time the game was not running is accounted for at start and when
// the host resumes it — ageing by the time away, the catch-up replay, starvation after the dead
// time — and the decisions for clocks that moved backwards and replays cut short by a pause.
#include <algorithm>

#include "engine/render/Sprite.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "tests/play/PlayFixture.h"

namespace {

using testing_support::PlayFixture;

// The tests share one pattern: write an alien and an energy period into the user data, shift the
// test clock, then restart the game or send it pause and resume, and compare the alien's two times
// with the shift.
class FieldClockTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        Launch();
        // With both flags set, neither the first-run guide nor the world-full screen comes up
        // during these tests.
        user()->setAlreadyNewPlayerTech(true);
        user()->setAlreadyGetAlienTech(true);
    }
    // One alien of type 0 at level 2 with the given times, saved; the energy period as given.
    void SaveOneAlien(int haveNutrient, int notHaveNutrient) {
        TheFieldAlienData data;
        data.AlienLv = 2;
        data.HaveNutrientTime = haveNutrient;
        data.NotHaveNutrientTime = notHaveNutrient;
        data.AlienPos = engine::Vec2(360.0f, 640.0f);
        // The saved field maps each alien type to the list of its aliens, here one type with one
        // entry.
        user()->SetTheFieldAlien({{eAlienType_0, {data}}});
        user()->save();
    }
    void SetEnergy(std::time_t start, std::uint32_t length) {
        user()->setEnergyStartTime(static_cast<std::uint32_t>(start));
        user()->setEnergyLengthOfTime(length);
    }
    TheFieldAlienData OnlyAlien() const {
        // This has to be EXPECT, since ASSERT returns without a value and so works only in void
        // functions. On an empty field at(0) then throws instead of reading past the end.
        EXPECT_EQ(field()->getAlienVec().size(), 1u);
        return field()->getAlienVec().at(0)->gettheFieldAlienData();
    }
    eAlienType OnlyAlienType() const { return field()->getAlienVec().at(0)->getalienData()->AlienType; }
    // Whether the level-2 alien grew or split.
    bool Reacted() const {
        int maxLevel = 0;
        for (Alien* alien : field()->getAlienVec())
            maxLevel = std::max(maxLevel, alien->gettheFieldAlienData().AlienLv);
        return field()->getAlienVec().size() > 1 || maxLevel > 2;
    }
    // Restarts the game with the clock moved on by `away` seconds.
    void RestartAfter(std::time_t away) {
        // Save first, then move the clock: the time away is counted from the save, so the other
        // order would make it zero.
        user()->save();
        ClockForward(away);
        Restart();
    }
};

TEST_F(FieldClockTest, StartWithARunningPeriodAgesByTheTimeSinceTheSave) {
    SetEnergy(now_, 3600);
    SaveOneAlien(5, 0);
    // Checks the premise with the game's own table: if ten seconds already caused a replay, the
    // alien could change and the sum below would mean nothing. The alien then ages from 5 to 5 +
    // 10 = 15, and 3600 - 10 = 3590 seconds show as 59:50.
    const int replay = DataDefine::GetInstance()->GetElapsedChgTimes(10);
    ASSERT_EQ(replay, 0) << "ten seconds away must not replay anything";
    RestartAfter(10);
    EXPECT_EQ(OnlyAlien().HaveNutrientTime, 15);
    EXPECT_EQ(layer()->getEnergyTimeLable()->getString(), "59:50");
}

TEST_F(FieldClockTest, StartAfterALongAbsenceReplaysReactions) {
    // Doubling from one second finds an absence long enough for at least one replay step, without
    // writing the table's thresholds into the test.
    std::time_t away = 1;
    while (DataDefine::GetInstance()->GetElapsedChgTimes(static_cast<int>(away)) == 0) away *= 2;
    // A period four times the absence is still running at the restart, so the alien was fed all
    // the while and starvation plays no part.
    SetEnergy(now_, static_cast<std::uint32_t>(away * 4));
    SaveOneAlien(5, 0);
    RestartAfter(away);
    // The replay runs on a timer, not inside the restart, so frames must pass before its effect
    // can be seen.
    Seconds(5);
    EXPECT_TRUE(Reacted()) << "the replay made the alien grow or split";
}

TEST_F(FieldClockTest, StartAfterThePeriodEndedStarvesOrKills) {
    struct Case {
        std::time_t endedAgo;
        bool dead;
    };
    // The two times on either side of the limit, 1799 and 2000 seconds, show that an alien
    // survives the first and not the second.
    const Case cases[] = {{100, false}, {1799, false}, {2000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endedAgo);
        // A period of 600 seconds begun 600 seconds ago ends exactly now, so the whole time away
        // counts as time without nutrient.
        SetEnergy(now_ - 600, 600);
        SaveOneAlien(0, 0);
        RestartAfter(c.endedAgo);
        Frames(1);
        if (!c.dead) {
            ASSERT_EQ(field()->getAlienVec().size(), 1u);
            EXPECT_EQ(OnlyAlienType(), eAlienType_0);
            EXPECT_EQ(OnlyAlien().NotHaveNutrientTime, static_cast<int>(c.endedAgo));
        }
        if (c.dead) {
            const int replay = DataDefine::GetInstance()->GetElapsedChgTimes(static_cast<int>(c.endedAgo));
            // A replay step takes 0.05 s, or 1.5 frames at 30 frames a second. Ten steps, for
            // instance, give (10 + 2) * 1.5 = 18 frames, and two more as a margin.
            Frames(static_cast<int>((replay + 2) * 0.05f * 30.0f) + 2);  // the replay, then every alien dies
            // Without this check an empty field would pass, because the loop below would have
            // nothing to look at.
            ASSERT_FALSE(field()->getAlienVec().empty());
            for (Alien* alien : field()->getAlienVec()) EXPECT_EQ(alien->getalienData()->AlienType, eAlienType_Dead);
        }
        EXPECT_EQ(layer()->getEnergyTimeLable()->getString(), "00:00");
    }
}

TEST_F(FieldClockTest, ResumeWithARunningPeriodAgesByTheTimeInTheBackground) {
    SetEnergy(now_, 3600);
    SaveOneAlien(0, 0);
    Restart();
    HostMessage(FromAndroidEvent_Pause);
    // Read after the pause, so seconds the alien may have aged since the restart are part of the
    // baseline.
    const int before = OnlyAlien().HaveNutrientTime;
    ClockForward(20);  // too short for any replay
    HostMessage(FromAndroidEvent_Resume);
    EXPECT_EQ(OnlyAlien().HaveNutrientTime, before + 20);
    // The pause must not leave the countdown stopped. The label shows 3600 - 20 = 3580 seconds,
    // which is 59:40.
    EXPECT_TRUE(layer()->isScheduled("EnergyTimer"));
    EXPECT_EQ(layer()->getEnergyTimeLable()->getString(), "59:40");
}

TEST_F(FieldClockTest, ResumeAfterTenMinutesWithARunningPeriodReplaysReactions) {
    SetEnergy(now_, 3600);
    SaveOneAlien(0, 0);
    Restart();
    HostMessage(FromAndroidEvent_Pause);
    ClockForward(600);
    HostMessage(FromAndroidEvent_Resume);
    Seconds(5);
    EXPECT_TRUE(Reacted()) << "the replay made the alien grow or split";
}

TEST_F(FieldClockTest, ResumeLongAfterThePeriodEndedKillsEveryAlienAfterTheReplay) {
    SetEnergy(now_, 60);
    SaveOneAlien(0, 0);
    Restart();
    HostMessage(FromAndroidEvent_Pause);
    // The first 60 seconds use up the period and the other 2000 are starvation, the same figure
    // that kills at a start.
    ClockForward(60 + 2000);
    HostMessage(FromAndroidEvent_Resume);
    Seconds(30);
    EXPECT_FALSE(field()->getAlienVec().empty());
    for (Alien* alien : field()->getAlienVec()) EXPECT_EQ(alien->getalienData()->AlienType, eAlienType_Dead);
    EXPECT_EQ(layer()->getEnergyTimeLable()->getString(), "00:00");
}

TEST_F(FieldClockTest, AClockThatMovedBackwardsCountsAsNoTimeAway) {
    SetEnergy(now_, 3600);
    SaveOneAlien(5, 0);
    // The clock now reads 500 seconds before the save. The negative difference must count as zero,
    // leaving the time at 5 and not at -495.
    RestartAfter(-500);
    EXPECT_EQ(OnlyAlien().HaveNutrientTime, 5);
    HostMessage(FromAndroidEvent_Pause);
    ClockForward(-100);
    HostMessage(FromAndroidEvent_Resume);
    EXPECT_EQ(OnlyAlien().HaveNutrientTime, 5);
}

TEST_F(FieldClockTest, PauseStopsARunningReplay) {
    // Looks for an absence worth at least 20 steps. At 0.05 s each they last a second or more, so
    // the replay is still going when the pause arrives.
    std::time_t away = 1;
    while (DataDefine::GetInstance()->GetElapsedChgTimes(static_cast<int>(away)) < 20) away *= 2;
    SetEnergy(now_, static_cast<std::uint32_t>(away * 4));
    SaveOneAlien(0, 0);
    RestartAfter(away);
    HostMessage(FromAndroidEvent_Pause);
    EXPECT_FALSE(field()->isScheduled("ElapsedTimer"));
    EXPECT_FALSE(field()->isScheduled("Timer"));
    HostMessage(FromAndroidEvent_Resume);
    // Either timer will do: the field may go on with the replay or return to normal play, but it
    // must not stay stopped.
    EXPECT_TRUE(field()->isScheduled("ElapsedTimer") || field()->isScheduled("Timer"));
}

TEST_F(FieldClockTest, SavedAliensOutsideTheScreenComeBackAtTheCentre) {
    struct Case {
        engine::Vec2 saved;
        engine::Vec2 restored;
    };
    // One coordinate at a time leaves the 720 by 1280 screen. The edges 0 and 720 themselves count
    // as inside and are kept.
    const Case cases[] = {
        {{-5.0f, 600.0f}, {360.0f, 640.0f}},   {{725.0f, 600.0f}, {360.0f, 640.0f}},
        {{300.0f, 1281.0f}, {360.0f, 640.0f}}, {{300.0f, -1.0f}, {360.0f, 640.0f}},
        {{0.0f, 600.0f}, {0.0f, 600.0f}},      {{720.0f, 600.0f}, {720.0f, 600.0f}},
        {{300.0f, 600.0f}, {300.0f, 600.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved at (" << c.saved.x << ", " << c.saved.y << ")");
        TheFieldAlienData data;
        data.AlienPos = c.saved;
        user()->SetTheFieldAlien({{eAlienType_0, {data}}});
        user()->save();
        Restart();
        ASSERT_EQ(field()->getAlienVec().size(), 1u);
        // One physics step has run since: a body saved inside a wall is already being pushed out.
        const engine::Vec2 at = field()->getAlienVec()[0]->getsprite()->getPosition();
        // The tolerance allows for the push out of the wall, yet it still tells a kept alien from
        // a recentred one: x 300 and the centre's 360 are 60 apart.
        EXPECT_NEAR(at.x, c.restored.x, 25.0f);
        EXPECT_NEAR(at.y, c.restored.y, 25.0f);
    }
}

}  // namespace
