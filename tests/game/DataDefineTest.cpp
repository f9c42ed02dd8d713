/*
 * Checks the game's rule tables and the choices drawn from them, all through the single DataDefine
 * instance. The table tests compare records with literal values and with each other, so that the
 * catalogue, the shop, the collection and the picture names stay in step. The tests of random
 * choices script the numbers drawn and also count the draws, since a choice with one possible
 * outcome must not use one up. The instance is shared between tests, so a test that changes it
 * destroys it afterwards and the next access builds it anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/data/DataDefine.h"
#include "game/host/AchievementIds.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using testing_support::LogCapture;
using testing_support::ScriptedRandom;

// Fetched on each use and not kept, because some tests destroy the instance and a stored pointer
// would then dangle.
DataDefine* rules() { return DataDefine::GetInstance(); }

// Takes a plain int so that tests can loop over types and also ask for values outside the enum,
// such as -1 and 40, for which the answer is null.
const AlienData* alien(int type) { return rules()->GetAlienData(static_cast<eAlienType>(type)); }

// The number in a picture name such as "Character_14.png" or "Planet_05.png".
int pictureNumber(const std::string& name) {
    // Reads from the last underscore up to the first non-digit: "Character_14.png" gives 14 and
    // "Planet_05.png" gives 5. The name must contain an underscore.
    std::size_t underscore = name.rfind('_');
    return std::atoi(name.c_str() + underscore + 1);
}

// The format must take exactly one int. "Build_%03d.png" with 1 gives "Build_001.png". Text beyond
// 63 characters would be cut, and the names built here are far shorter.
std::string numbered(const char* format, int number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, number);
    return buffer;
}

// Both arguments fix E, so the value must have the element type exactly. An int searched for in a
// list of enum values does not compile.
template <typename E>
bool contains(const std::vector<E>& values, E value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// ---------------------------------------------------------------------------------------------
// Alien catalogue

TEST(DataDefineCatalogue, LooksUpTypesAndAnswersNullOutsideTheCatalogue) {
    // 39 is the last type and 40 the first value past the end. Type 11 uses picture 3, so a
    // picture number cannot be worked out from the type.
    ASSERT_NE(alien(39), nullptr);
    EXPECT_EQ(alien(39)->PicName, "Character_40.png");
    EXPECT_EQ(alien(11)->PicName, "Character_03.png");
    EXPECT_EQ(alien(40), nullptr);
    EXPECT_EQ(alien(-1), nullptr);
}

// The dead alien is type 19. With no splits, recipes or needs it can neither react nor be the
// outcome of a merge, which is why other tests here skip it or expect empty lists for it.
TEST(DataDefineCatalogue, TheDeadAlienIsInert) {
    const AlienData* dead = alien(eAlienType_Dead);
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->PicName, "Character_10.png");
    EXPECT_EQ(dead->Mass, 0);
    EXPECT_EQ(dead->SellValue, 1);
    EXPECT_TRUE(dead->CanSplitType.empty());
    EXPECT_TRUE(dead->MixTypeMap.empty());
    EXPECT_TRUE(dead->NeedPlanetType.empty());
    EXPECT_TRUE(dead->NeedBuildingType.empty());
    EXPECT_EQ(dead->AchievementID, AchievementIds::AlienType19);
}

// The order is part of the rule, because a draw picks by position among the candidates that
// remain. In the merge test below draw 0 gives type 1 and draw 1 gives type 11, as 1 stands before
// 11 here.
TEST(DataDefineCatalogue, TypeZeroWithTypeZeroListsSixCandidatesInOrder) {
    const auto& mixes = alien(0)->MixTypeMap;
    ASSERT_EQ(mixes.size(), 1u);
    EXPECT_EQ(mixes.at(eAlienType_0), (std::vector<eAlienType>{eAlienType_1, eAlienType_11, eAlienType_3, eAlienType_2,
                                                               eAlienType_7, eAlienType_4}));
}

TEST(DataDefineCatalogue, RecordsAreKeyedByTheirOwnTypeWithUniquePictures) {
    std::set<std::string> pictures;
    for (int type = 0; type < 40; ++type) {
        const AlienData* data = alien(type);
        ASSERT_NE(data, nullptr) << type;
        // Catches a record filed under a key other than its own type.
        EXPECT_EQ(data->AlienType, type);
        pictures.insert(data->PicName);
    }
    // Forty types must give exactly the names 01 to 40. A picture used twice would leave another
    // number out, and the sets would differ.
    std::set<std::string> expected;
    for (int number = 1; number <= 40; ++number) expected.insert(numbered("Character_%02d.png", number));
    EXPECT_EQ(pictures, expected);
}

// A split draw takes one of two entries. For type 0 both are type 0, so the draw does not matter,
// while type 5 can give 0 or 5.
TEST(DataDefineCatalogue, SplitsGiveTypeZeroOrTheOwnType) {
    EXPECT_EQ(alien(0)->CanSplitType, (std::vector<eAlienType>{eAlienType_0, eAlienType_0}));
    for (int type = 1; type < 40; ++type) {
        if (type == eAlienType_Dead) continue;
        EXPECT_EQ(alien(type)->CanSplitType, (std::vector<eAlienType>{eAlienType_0, static_cast<eAlienType>(type)}))
            << type;
    }
}

// Gathers the results of all recipes and also checks that each partner and result named in them
// has a record.
TEST(DataDefineCatalogue, EveryTypeButZeroAndTheDeadAlienIsTheResultOfSomeRecipe) {
    std::set<int> results;
    for (int type = 0; type < 40; ++type)
        for (const auto& [partner, candidates] : alien(type)->MixTypeMap) {
            EXPECT_NE(alien(partner), nullptr) << type << " lists partner " << partner;
            for (eAlienType result : candidates) {
                EXPECT_NE(alien(result), nullptr) << type << " lists result " << result;
                results.insert(result);
            }
        }
    for (int type = 0; type < 40; ++type) {
        // Compared in both directions: the other types must turn up as a result, and type 0 and
        // the dead alien must not.
        const bool expected = type != 0 && type != eAlienType_Dead;
        EXPECT_EQ(results.count(type) == 1, expected) << type;
    }
}

// An empty map only means that the type has no recipes of its own. It can still be the partner in
// another's: 15 meeting 17 can give 14, although 17 lists nothing.
TEST(DataDefineCatalogue, TypesThatStartNoMerge) {
    for (int type : {17, 19, 26, 28, 29, 31, 36, 37, 38, 39}) EXPECT_TRUE(alien(type)->MixTypeMap.empty()) << type;
}

TEST(DataDefineCatalogue, TwelveTypesCarryDistinctAchievementIds) {
    // The comparison in the loop works both ways, so a type outside this set must have an empty
    // id.
    const std::set<int> withAchievement = {1, 19, 5, 10, 15, 17, 8, 9, 16, 14, 12, 18};
    std::set<std::string> ids;
    for (int type = 0; type < 40; ++type) {
        const std::string& id = alien(type)->AchievementID;
        EXPECT_EQ(!id.empty(), withAchievement.count(type) == 1) << type;
        if (!id.empty()) ids.insert(id);
    }
    // Ids are collected in a set, so one shared by two types would make it smaller than the twelve
    // expected.
    EXPECT_EQ(ids.size(), withAchievement.size());
}

// ---------------------------------------------------------------------------------------------
// Growth table

TEST(DataDefineGrowth, PerLevelValuesWithNeutralValuesOutsideOneToFive) {
    struct Case {
        int level;
        int growingUpTime;
        float lvScale;
        int expRate;
    };
    // The second row of levels lies outside 1 to 5 and gets time 100, scale 1 and rate 1, so an
    // unexpected level changes nothing by its scale or rate.
    const Case cases[] = {
        {1, 20, 0.2f, 1},  {2, 30, 0.5f, 1},  {3, 60, 0.8f, 2},  {4, 80, 1.2f, 2},   {5, 120, 1.6f, 3},
        {0, 100, 1.0f, 1}, {6, 100, 1.0f, 1}, {9, 100, 1.0f, 1}, {-1, 100, 1.0f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules()->GetGrowingUpTime(c.level), c.growingUpTime) << c.level;
        EXPECT_FLOAT_EQ(rules()->GetLvScale(c.level), c.lvScale) << c.level;
        EXPECT_EQ(rules()->GetExpRate(c.level), c.expRate) << c.level;
    }
    EXPECT_EQ(rules()->GetDeadTime(), 1800);
}

TEST(DataDefineGrowth, TheCopiedTableHoldsTheDeadTimeAndWeightsOfOneHundredPerLevel) {
    // A copy by value, so reading it with [] cannot add an entry to the shared table.
    AlienGrowingUpData copy = rules()->getGrowingUpData();
    EXPECT_EQ(copy.DeadTime, 1800);
    // The table holds a fraction here, while the rates GetExpRate answers for the five levels are
    // whole numbers.
    EXPECT_FLOAT_EQ(copy.ExpRate[1], 1.5f);
    ASSERT_EQ(copy.ActionRateMap.size(), 5u);
    for (const auto& [level, entries] : copy.ActionRateMap) {
        int total = 0;
        // The sum of 100 is what makes the draw at levels 3 to 5 run modulo 100 when no outcome is
        // dropped.
        for (const AlienActionRateData& entry : entries) total += entry.Rate;
        EXPECT_EQ(total, 100) << level;
    }
}

// ---------------------------------------------------------------------------------------------
// Choosing a reaction

// Every value of r in 0 .. total - 1 is scripted once; each call must draw exactly once. A case
// with total 0 must not draw at all.
TEST(DataDefineReaction, OutcomeCountsPerLevelOverEveryValueOfR) {
    // Grow, mix and split are the number of draws that lead to each outcome, out of total. With
    // total 0 a single call is made, so one of them is 1.
    struct Case {
        int level;
        eHitType hit;
        bool canMix;
        int total;  // modulus of the draw; 0: no draw
        int grow;
        int mix;
        int split;
    };
    // Level 3 weighs grow 40, mix 20 and split 40. Grow wins for r from 0 to 40, which is 41
    // values, mix for 41 to 60 and split for the 39 from 61 to 99. Hitting a wall, or having no
    // possible merge, drops mix, so the total is 80 and split keeps 41 to 79. Level 5 without mix
    // has only split left and needs no draw.
    const Case cases[] = {
        {1, eHitType_Alien, true, 0, 1, 0, 0},      {1, eHitType_Wall, false, 0, 1, 0, 0},
        {2, eHitType_Alien, true, 0, 1, 0, 0},      {2, eHitType_Wall, false, 0, 1, 0, 0},
        {3, eHitType_Alien, true, 100, 41, 20, 39}, {3, eHitType_Wall, true, 80, 41, 0, 39},
        {3, eHitType_Alien, false, 80, 41, 0, 39},  {4, eHitType_Alien, true, 100, 21, 50, 29},
        {4, eHitType_Wall, true, 50, 21, 0, 29},    {4, eHitType_Alien, false, 50, 21, 0, 29},
        {5, eHitType_Alien, true, 100, 0, 91, 9},   {5, eHitType_Wall, true, 0, 0, 0, 1},
        {5, eHitType_Alien, false, 0, 0, 0, 1},     {0, eHitType_Alien, true, 0, 1, 0, 0},
        {6, eHitType_Alien, true, 0, 1, 0, 0},
    };
    ScriptedRandom random;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " hit " << c.hit << " canMix " << c.canMix);
        // The returned action is used directly as an index, so the three outcomes must have the
        // values 0 to 2.
        int counts[3] = {0, 0, 0};
        if (c.total == 0) {
            // An empty script goes with the expectation of no draws: with one outcome left the
            // call must not touch the random source.
            random.script({});
            ++counts[rules()->GetRandomAlienAction(c.hit, c.level, c.canMix)];
            EXPECT_EQ(random.draws(), 0u);
        } else {
            for (long r = 0; r < c.total; ++r) {
                // Scripted anew for each value, so the count of draws covers just the one call.
                random.script({r});
                ++counts[rules()->GetRandomAlienAction(c.hit, c.level, c.canMix)];
                EXPECT_EQ(random.draws(), 1u);
            }
        }
        EXPECT_EQ(counts[eAlienAction_Grow], c.grow);
        EXPECT_EQ(counts[eAlienAction_Mix], c.mix);
        EXPECT_EQ(counts[eAlienAction_Split], c.split);
    }
}

// A kept entry wins while its cumulative weight is greater than or equal to r; the draw is reduced
// modulo the total of the kept weights.
TEST(DataDefineReaction, BoundariesOfTheDraw) {
    struct Case {
        int level;
        eHitType hit;
        bool canMix;
        long draw;
        eAlienAction expected;
    };
    // Draws at and above the total show the reduction. At level 3 against a wall the total is 80,
    // so 120 becomes 40 and still grows, while 121 becomes 41 and splits. At level 5, 2147483599
    // becomes 99 and splits.
    const Case cases[] = {
        {3, eHitType_Wall, false, 40, eAlienAction_Grow},          {3, eHitType_Wall, false, 41, eAlienAction_Split},
        {3, eHitType_Wall, false, 79, eAlienAction_Split},         {3, eHitType_Wall, false, 120, eAlienAction_Grow},
        {3, eHitType_Wall, false, 121, eAlienAction_Split},        {3, eHitType_Alien, true, 40, eAlienAction_Grow},
        {3, eHitType_Alien, true, 41, eAlienAction_Mix},           {3, eHitType_Alien, true, 60, eAlienAction_Mix},
        {3, eHitType_Alien, true, 61, eAlienAction_Split},         {4, eHitType_Alien, true, 20, eAlienAction_Grow},
        {4, eHitType_Alien, true, 21, eAlienAction_Mix},           {4, eHitType_Alien, true, 70, eAlienAction_Mix},
        {4, eHitType_Alien, true, 71, eAlienAction_Split},         {4, eHitType_Alien, true, 199, eAlienAction_Split},
        {5, eHitType_Alien, true, 90, eAlienAction_Mix},           {5, eHitType_Alien, true, 91, eAlienAction_Split},
        {5, eHitType_Alien, true, 2147483599, eAlienAction_Split},
    };
    ScriptedRandom random;
    for (const Case& c : cases) {
        random.script({c.draw});
        EXPECT_EQ(rules()->GetRandomAlienAction(c.hit, c.level, c.canMix), c.expected)
            << "level " << c.level << " hit " << c.hit << " r " << c.draw;
    }
}

// ---------------------------------------------------------------------------------------------
// Deciding a merge

TEST(DataDefineMerge, FiltersCandidatesByPlanetBuildingAndLevelInTheReactingAliensDirection) {
    // Self is the alien that reacts, and only its recipe list is searched. Script holds the values
    // for the random source, and draws is how many of them the call may use: 1 when several
    // candidates remain, otherwise 0.
    struct Case {
        int self;
        int partner;
        int planet;
        int building;
        int playerLv;
        std::vector<long> script;
        bool canMix;
        int result;  // meaningful when canMix
        std::size_t draws;
    };
    // With two candidates left the draw is taken modulo 2, so 3 picks the second, type 11. At
    // level 15 type 11 drops out, leaving only type 1, and no number is drawn.
    const Case cases[] = {
        // 0 + 0 on planet 4 with building 0 keeps 1 and 11 from level 16 and draws between them.
        {0, 0, 4, 0, 16, {0}, true, 1, 1},
        {0, 0, 4, 0, 16, {1}, true, 11, 1},
        {0, 0, 4, 0, 16, {3}, true, 11, 1},
        {0, 0, 4, 0, 15, {}, true, 1, 0},
        // Only type 3 fits planet 0 with building 1, from level 4.
        {0, 0, 0, 1, 4, {}, true, 3, 0},
        {0, 0, 0, 1, 3, {}, false, 0, 0},
        // Planet 2 with building 0 at level 7: 1 (any planet) and 4 (any building).
        {0, 0, 2, 0, 7, {1}, true, 4, 1},
        // 6 reacting with 5 gives 10 on planet 2 with building 1 from level 8; the partner's own
        // conditions (planet 1) do not count.
        {6, 5, 2, 1, 8, {}, true, 10, 0},
        {6, 5, 2, 1, 7, {}, false, 0, 0},
        {6, 5, 3, 1, 8, {}, false, 0, 0},
        {6, 5, 2, 0, 8, {}, false, 0, 0},
        // 5 lists no recipe with 6.
        {5, 6, 2, 1, 99, {}, false, 0, 0},
        // One-sided recipes.
        {14, 15, 2, 5, 25, {}, true, 17, 0},
        {15, 17, 5, 0, 19, {}, true, 14, 0},
        {15, 14, 2, 5, 99, {}, false, 0, 0},
        {20, 15, 8, 0, 40, {}, true, 34, 0},
        {11, 20, 8, 0, 40, {}, true, 34, 0},
        {15, 20, 8, 0, 99, {}, false, 0, 0},
        // The wildcard: type 1 needs building 0 on any planet.
        {0, 0, 8, 0, 1, {}, true, 1, 0},
        {0, 0, 8, 5, 99, {}, false, 0, 0},
    };
    ScriptedRandom random;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.self << " with " << c.partner << " planet " << c.planet << " building "
                                        << c.building << " level " << c.playerLv);
        random.script(c.script);
        // Type 39 is not the result of any case, so finding it afterwards shows that the argument
        // was not written.
        eAlienType mixType = eAlienType_39;
        EXPECT_EQ(rules()->CheckAlienCanMix(alien(c.self), alien(c.partner), static_cast<ePlanetType>(c.planet),
                                            static_cast<eBuildingType>(c.building), mixType, c.playerLv),
                  c.canMix);
        // When no merge is possible the output argument must keep the value the caller gave it.
        EXPECT_EQ(mixType, c.canMix ? c.result : eAlienType_39);
        EXPECT_EQ(random.draws(), c.draws);
    }
}

// Either record may be null. The level of 99 rules out the level condition as the reason for the
// refusal, and the output argument stays as it was.
TEST(DataDefineMerge, AMissingRecordMergesWithNothing) {
    eAlienType mixType = eAlienType_39;
    EXPECT_FALSE(rules()->CheckAlienCanMix(nullptr, alien(0), ePlanetType_0, eBuildingType_0, mixType, 99));
    EXPECT_FALSE(rules()->CheckAlienCanMix(alien(0), nullptr, ePlanetType_0, eBuildingType_0, mixType, 99));
    EXPECT_EQ(mixType, eAlienType_39);
}

// ---------------------------------------------------------------------------------------------
// Choosing a split product

TEST(DataDefineSplit, DrawsOneEntryOfTheSplitList) {
    struct Case {
        int type;
        long draw;
        int expected;
    };
    // The list has two entries, so an even draw gives the first, type 0, and an odd one the
    // second, the type itself. For type 5 a draw of 3 gives 5, and for type 39 a draw of 4 gives
    // 0.
    const Case cases[] = {{0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {5, 1, 5}, {5, 3, 5}, {39, 4, 0}, {39, 2147483647, 39}};
    ScriptedRandom random;
    for (const Case& c : cases) {
        random.script({c.draw});
        EXPECT_EQ(rules()->GetRandomAlienSynthesisType(static_cast<eAlienType>(c.type)), c.expected)
            << c.type << " r " << c.draw;
        EXPECT_EQ(random.draws(), 1u);
    }
}

TEST(DataDefineSplit, AnEmptyOrMissingSplitListLogsAndGivesTypeZeroWithoutADraw) {
    // Type 19 has a record with an empty list and type 40 has no record. Both take the same path:
    // one log line, type 0 and no draw.
    for (int type : {19, 40}) {
        // Made inside the loop, so the second type starts with no draws counted and no lines
        // captured.
        ScriptedRandom random;
        LogCapture log;
        EXPECT_EQ(rules()->GetRandomAlienSynthesisType(static_cast<eAlienType>(type)), eAlienType_0);
        EXPECT_EQ(random.draws(), 0u);
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{
                      "In GetRandomAlienSynthesisType data error plz check it, data->CanSplitType.size() is 0"});
    }
}

// ---------------------------------------------------------------------------------------------
// Replaying absence

TEST(DataDefineReplay, CountOfTheLargestThresholdNotAboveTheTimeAway) {
    // Pairs of seconds away and reactions to replay, with values on both sides of the steps: 29
    // seconds give 0, 30 to 59 give 5, and 60 gives 10. A negative time counts as none, and from
    // 86400 seconds, one day, the number stays at 200.
    const std::pair<int, int> cases[] = {
        {-5, 0},     {0, 0},       {29, 0},      {30, 5},      {59, 5},        {60, 10},   {179, 10},
        {180, 15},   {300, 30},    {599, 30},    {600, 45},    {3599, 45},     {3600, 60}, {21600, 75},
        {43199, 75}, {43200, 100}, {86399, 100}, {86400, 200}, {1000000, 200},
    };
    for (const auto& [seconds, reactions] : cases)
        EXPECT_EQ(rules()->GetElapsedChgTimes(seconds), reactions) << seconds;
}

// ---------------------------------------------------------------------------------------------
// Economy tables

TEST(DataDefineEconomy, ExperienceCurveAndItsFallback) {
    // Levels 1 to 99 have their own entry. Any other level tried here, 0, 100 or -1, gets the
    // fallback of 10000.
    const std::pair<int, int> cases[] = {
        {0, 10000},  {1, 20},     {2, 30},      {3, 60},     {10, 200},   {11, 440},   {20, 800},
        {21, 1260},  {30, 1800},  {31, 2480},   {40, 3200},  {41, 4100},  {50, 5000},  {51, 10200},
        {60, 12000}, {61, 24400}, {70, 28000},  {71, 42600}, {80, 48000}, {81, 64800}, {90, 72000},
        {91, 91000}, {99, 99000}, {100, 10000}, {-1, 10000},
    };
    for (const auto& [level, exp] : cases) EXPECT_EQ(rules()->GetPlayerExpData(level), exp) << level;
    // The curve must rise strictly. The loop stops at 99 because the fallback for level 100 is
    // lower than the 99000 before it.
    for (int level = 2; level <= 99; ++level)
        EXPECT_GT(rules()->GetPlayerExpData(level), rules()->GetPlayerExpData(level - 1)) << level;
}

TEST(DataDefineEconomy, LevelUpRewards) {
    std::set<int> rewarded;
    // Scans past both ends of the rewarded range, so a reward at an unexpected level shows up in
    // the set as well as a missing one.
    for (int level = -1; level <= 100; ++level)
        if (const LevelUpReward* reward = rules()->GetLevelUpReward(level)) {
            rewarded.insert(level);
            // Food rewards are paid directly; coin rewards through the host except at 2 and 10.
            const bool direct = reward->ItemType != 0 || level == 2 || level == 10;
            // Tested as an equivalence: GetType is 1 for a direct payment and must be something
            // else for a reward that goes through the host.
            EXPECT_EQ(reward->GetType == 1, direct) << level;
            EXPECT_GE(reward->GetType, 1) << level;
            EXPECT_LE(reward->GetType, 5) << level;
        }
    // Levels 2 to 20 carry a reward, with a gap at 9. Callers must therefore expect null for a
    // level inside the range too.
    std::set<int> expected;
    for (int level = 2; level <= 20; ++level)
        if (level != 9) expected.insert(level);
    EXPECT_EQ(rewarded, expected);

    // Level 3 is a coin reward through the host, 100 coins with GetType 2. Level 20 below is a
    // food reward.
    const LevelUpReward* three = rules()->GetLevelUpReward(3);
    EXPECT_EQ(three->ItemType, 0);
    EXPECT_EQ(three->Num, 100);
    EXPECT_EQ(three->GetType, 2);
    const LevelUpReward* twenty = rules()->GetLevelUpReward(20);
    EXPECT_EQ(twenty->ItemType, 3);
    EXPECT_EQ(twenty->Num, 5);
}

TEST(DataDefineEconomy, GiftCodeIssuers) {
    // The match is exact. Lower case, a trailing space, the empty string and the name of the
    // unknown issuer itself all give the unknown value.
    const std::pair<const char*, eGiftCodeFirm> codes[] = {
        {"MF", eGiftCodeFirm_MF},   {"GC", eGiftCodeFirm_GC},         {"AR", eGiftCodeFirm_AR},
        {"TW", eGiftCodeFirm_TW},   {"SD", eGiftCodeFirm_SD},         {"tw", eGiftCodeFirm_Unknow},
        {"", eGiftCodeFirm_Unknow}, {"Unknow", eGiftCodeFirm_Unknow}, {"TW ", eGiftCodeFirm_Unknow},
    };
    for (const auto& [code, firm] : codes) EXPECT_EQ(rules()->GetGiftCodeFirmCode(code), firm) << '"' << code << '"';
    // Listed in the order of the enum values 0 to 5, since the loop casts the index to the enum.
    const char* strings[] = {"MF", "GC", "AR", "TW", "SD", "Unknow"};
    for (int firm = 0; firm < 6; ++firm)
        EXPECT_EQ(rules()->GetGiftCodeFirmString(static_cast<eGiftCodeFirm>(firm)), strings[firm]);
    // Values just outside the enum fall back to the same text as the unknown issuer.
    EXPECT_EQ(rules()->GetGiftCodeFirmString(static_cast<eGiftCodeFirm>(6)), "Unknow");
    EXPECT_EQ(rules()->GetGiftCodeFirmString(static_cast<eGiftCodeFirm>(-1)), "Unknow");
}

// Energy options and foods have keys 1 to 5, planets and buildings 0 to 8, so the keys tried lie
// just outside. The Any values are wildcards in the needs of an alien and have no record of their
// own.
TEST(DataDefineEconomy, AbsentKeysGiveNull) {
    EXPECT_EQ(rules()->GetEnergyData(0), nullptr);
    EXPECT_EQ(rules()->GetEnergyData(6), nullptr);
    EXPECT_EQ(rules()->GetFoodData(0), nullptr);
    EXPECT_EQ(rules()->GetFoodData(6), nullptr);
    EXPECT_EQ(rules()->GetShopData_Food(0), nullptr);
    EXPECT_EQ(rules()->GetShopData_Food(6), nullptr);
    EXPECT_EQ(rules()->GetShopData_Planet(9), nullptr);
    EXPECT_EQ(rules()->GetShopData_Build(9), nullptr);
    EXPECT_EQ(rules()->GetPlanetData(ePlanetType_Any), nullptr);
    EXPECT_EQ(rules()->GetBuildingData(eBuildingType_Any), nullptr);
}

TEST(DataDefineEconomy, FirstOptionsAreFree) {
    const EnergyData* energy = rules()->GetEnergyData(1);
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->Coin, 0);
    // Minutes and seconds are added up, so only the full 15 minutes matter and not how the two
    // fields share them.
    EXPECT_EQ(energy->Minute * 60 + energy->Second, 900);
    EXPECT_EQ(rules()->GetEnergyData(5)->Minute, 720);
    // Planet 0 and building 0 cost nothing and need only level 1, so a player at the first level
    // meets both conditions.
    EXPECT_EQ(rules()->GetShopData_Planet(0)->Price, 0);
    EXPECT_EQ(rules()->GetShopData_Planet(0)->NeedPlayerLv, 1);
    EXPECT_EQ(rules()->GetShopData_Build(0)->Price, 0);
    EXPECT_EQ(rules()->GetShopData_Build(0)->NeedPlayerLv, 1);
}

// Planets, buildings and foods are numbered one above their key in every picture name, and a
// food's coin value equals its shop price.
TEST(DataDefineEconomy, PictureNumbersFollowTheKeys) {
    for (int key = 0; key <= 8; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(rules()->GetPlanetData(static_cast<ePlanetType>(key))->PicName,
                  numbered("plant/Scenes_%02d.png", key + 1));
        // The same building has two picture names: "building/Build_01.png" in its own record, and
        // "Build_001.png", with three digits and no folder, in the shop row further down.
        EXPECT_EQ(rules()->GetBuildingData(static_cast<eBuildingType>(key))->PicName,
                  numbered("building/Build_%02d.png", key + 1));
        const ShopData_Planet* planet = rules()->GetShopData_Planet(key);
        EXPECT_EQ(planet->PicName, numbered("Planet_%02d.png", key + 1));
        EXPECT_EQ(planet->NamePicName, numbered("PlanetName_%02d.png", key + 1));
        EXPECT_EQ(planet->ConditionPic3, "empty.png");
        EXPECT_EQ(planet->ConditionPic4, "empty.png");
        const ShopData_Build* building = rules()->GetShopData_Build(key);
        EXPECT_EQ(building->PicName, numbered("Build_%03d.png", key + 1));
        EXPECT_EQ(building->NamePicName, numbered("BuildName_%02d.png", key + 1));
        for (const std::string* pic :
             {&building->ConditionPic1, &building->ConditionPic2, &building->ConditionPic3, &building->ConditionPic4})
            EXPECT_EQ(*pic, "empty.png");
        // Key 0 has no row before it to compare with. From key 1 on each price must be strictly
        // higher than the last.
        if (key > 0) {
            EXPECT_GT(planet->Price, rules()->GetShopData_Planet(key - 1)->Price);
            EXPECT_GT(building->Price, rules()->GetShopData_Build(key - 1)->Price);
        }
    }
    // Foods are keyed from 1, so here the picture number is the key itself: key 1 uses
    // "Food_01.png".
    for (int key = 1; key <= 5; ++key) {
        SCOPED_TRACE(key);
        const FoodData* food = rules()->GetFoodData(key);
        const ShopData_Food* row = rules()->GetShopData_Food(key);
        EXPECT_EQ(food->FoodType, key);
        EXPECT_EQ(food->PicName, numbered("Food_%02d.png", key));
        EXPECT_EQ(row->PicName, food->PicName);
        EXPECT_EQ(row->NamePicName, numbered("FoodName_%02d.png", key));
        EXPECT_EQ(row->Price, food->Coin);
        for (const std::string* pic :
             {&row->ConditionPic1, &row->ConditionPic2, &row->ConditionPic3, &row->ConditionPic4})
            EXPECT_EQ(*pic, "empty.png");
    }
    EXPECT_EQ(rules()->GetFoodData(5)->EatCount, 99);
}

// ---------------------------------------------------------------------------------------------
// Collection

std::string planetPicture(int planet) { return numbered("Planet_%02d.png", planet + 1); }
// The shop's form of the name with three digits, which the collection uses for its conditions:
// building 0 gives "Build_001.png".
std::string buildingPicture(int building) { return numbered("Build_%03d.png", building + 1); }

// The collection keeps its own copy of values that the catalogue also has, so a change to one has
// to be made in the other. The differences allowed are spelled out in the sell value and level
// checks.
TEST(DataDefineCollection, EntriesAgreeWithTheCatalogueExceptTheShownValues) {
    ASSERT_EQ(rules()->GetAlienAtlasDataMap().size(), 40u);
    for (int type = 0; type < 40; ++type) {
        SCOPED_TRACE(type);
        const AlienData* data = alien(type);
        const AlienAtlasData* entry = rules()->GetAlienAtlasData(static_cast<eAlienType>(type));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->AlienType, type);
        EXPECT_EQ(entry->IsSheetS, data->IsSheetS);
        EXPECT_EQ(entry->PicName, data->PicName);
        const int number = pictureNumber(data->PicName);
        EXPECT_EQ(entry->NamePicName, numbered("AlienName_%02d.png", number));
        // Picture k has description lines 3k - 2 to 3k; type 0 repeats its first line.
        const std::vector<std::string> descriptions = {numbered("Description_%02d.png", type == 0 ? 1 : 3 * number - 2),
                                                       numbered("Description_%02d.png", type == 0 ? 1 : 3 * number - 1),
                                                       numbered("Description_%02d.png", 3 * number)};
        EXPECT_EQ(entry->DescriptionPicName, descriptions);
        EXPECT_EQ(entry->UnknowPicName, "empty.png");
        // Types from 35 up show 50 in the collection, whatever the catalogue holds: type 35 has 30
        // there.
        EXPECT_EQ(entry->SellValue, type >= 35 ? 50 : data->SellValue);
        // Type 9 shows level 13 here, while its catalogue record, which merging goes by, says 1.
        EXPECT_EQ(entry->NeedPlayerLv, type == 9 ? 13 : data->NeedPlayerLv);
    }
    EXPECT_EQ(alien(9)->NeedPlayerLv, 1);
    EXPECT_EQ(alien(35)->SellValue, 30);
}

// A recipe shown is one the catalogue knows, in at least one direction, with the ingredients'
// pictures, and its first two conditions picture the result's planet and building.
TEST(DataDefineCollection, RecipesShownAreCatalogueRecipes) {
    // These types show empty pictures where the ingredients would be. That does not mean they
    // cannot be made: 1, 2, 3, 4, 7 and 11 are the six candidates of type 0 with type 0.
    const std::set<int> withoutRecipe = {0, 1, 2, 3, 4, 7, 11, 19};
    for (const auto& [type, entry] : rules()->GetAlienAtlasDataMap()) {
        SCOPED_TRACE(static_cast<int>(type));
        if (withoutRecipe.count(type)) {
            EXPECT_EQ(entry.Merge1PicName, "empty.png");
            EXPECT_EQ(entry.Merge2PicName, "empty.png");
            continue;
        }
        const AlienData* first = alien(entry.Merge1Type);
        const AlienData* second = alien(entry.Merge2Type);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(entry.Merge1PicName, first->PicName);
        EXPECT_EQ(entry.Merge2PicName, second->PicName);
        // Tells whether self lists partner with this type among the results. The type is copied
        // into a capture of its own because a structured binding cannot be captured directly in
        // C++17.
        auto gives = [type = type](const AlienData* self, eAlienType partner) {
            auto it = self->MixTypeMap.find(partner);
            return it != self->MixTypeMap.end() && contains(it->second, type);
        };
        // Either order will do, as recipes can be one-sided: 6 reacting with 5 gives 10, but 5
        // lists no recipe with 6.
        EXPECT_TRUE(gives(first, entry.Merge2Type) || gives(second, entry.Merge1Type));
        const AlienData* result = alien(type);
        // The conditions picture one planet and one building, so a shown recipe needs exactly one
        // of each. The ASSERTs also protect the [0] below from an empty list.
        ASSERT_EQ(result->NeedPlanetType.size(), 1u);
        ASSERT_EQ(result->NeedBuildingType.size(), 1u);
        EXPECT_EQ(entry.Condition1PicName, planetPicture(result->NeedPlanetType[0]));
        EXPECT_EQ(entry.Condition2PicName, buildingPicture(result->NeedBuildingType[0]));
    }
}

// The dead alien has a page of its own kind of entry: it is listed on the first sheet, but with no
// ingredients and no conditions to show.
TEST(DataDefineCollection, TheDeadAliensEntry) {
    const AlienAtlasData* dead = rules()->GetAlienAtlasData(eAlienType_Dead);
    ASSERT_NE(dead, nullptr);
    EXPECT_FALSE(dead->IsSheetS);
    EXPECT_EQ(dead->Merge1PicName, "empty.png");
    EXPECT_EQ(dead->Merge2PicName, "empty.png");
    EXPECT_EQ(dead->Condition1PicName, "empty.png");
    EXPECT_EQ(dead->Condition2PicName, "empty.png");
    EXPECT_EQ(dead->Condition3PicName, "empty.png");
    EXPECT_EQ(dead->SellValue, 1);
    EXPECT_EQ(dead->NeedPlayerLv, 1);
    EXPECT_TRUE(contains(rules()->GetPageAlienMap().at(2), eAlienType_Dead));
    EXPECT_EQ(rules()->GetAlienAtlasData(static_cast<eAlienType>(40)), nullptr);
}

TEST(DataDefineCollection, KeyOrderFillsTheSheetsInTypeOrder) {
    std::vector<int> sheetN;
    std::vector<int> sheetS;
    // Relies on the map being walked in ascending key order. The expected lists are in type order,
    // so a container without that order would fail here.
    for (const auto& [type, entry] : rules()->GetAlienAtlasDataMap())
        (entry.IsSheetS ? sheetS : sheetN).push_back(type);
    EXPECT_EQ(sheetN, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 11, 13, 19, 20, 21}));
    // The types below 22 that are missing from the first sheet, followed by 22 to 39: 28 in all,
    // which with the 12 above makes the 40.
    std::vector<int> expectedS = {5, 8, 9, 10, 12, 14, 15, 16, 17, 18};
    for (int type = 22; type < 40; ++type) expectedS.push_back(type);
    EXPECT_EQ(sheetS, expectedS);
}

TEST(DataDefineCollection, EachPageHoldsTypesOfOneSheetAndEveryTypeOnce) {
    const auto& pages = rules()->GetPageAlienMap();
    ASSERT_EQ(pages.size(), 7u);
    // A multiset, so a type placed on two pages counts 2 and fails the check at the end, as does
    // one left out.
    std::multiset<int> seen;
    int page = 0;
    for (const auto& [number, types] : pages) {
        // Page numbers must run from 1 without a gap.
        EXPECT_EQ(number, ++page);
        ASSERT_FALSE(types.empty());
        EXPECT_LE(types.size(), 6u) << number;
        // The first type decides which sheet the page belongs to, and the rest must agree. Pages 1
        // and 2 hold the first sheet's 12 types, six each, and pages 3 to 7 the other 28.
        const bool sheetS = alien(types.front())->IsSheetS;
        EXPECT_EQ(sheetS, number >= 3) << number;
        for (eAlienType type : types) {
            EXPECT_EQ(alien(type)->IsSheetS, sheetS) << "page " << number << " type " << type;
            seen.insert(type);
        }
    }
    for (int type = 0; type < 40; ++type) EXPECT_EQ(seen.count(type), 1u) << type;
    // The order within a page is set by hand and is not the type order: the dead alien, type 19,
    // comes last.
    EXPECT_EQ(pages.at(2), (std::vector<eAlienType>{eAlienType_7, eAlienType_11, eAlienType_13, eAlienType_20,
                                                    eAlienType_21, eAlienType_19}));
}

TEST(DataDefineCollection, AddingAnEntryForAPresentTypeKeepsTheFirst) {
    // A copy, so changing its fields leaves the entry in the table alone until it is handed to
    // AddAlienAtlasData.
    AlienAtlasData second = *rules()->GetAlienAtlasData(eAlienType_0);
    second.PicName = "Character_40.png";
    second.SellValue = 999;
    rules()->AddAlienAtlasData(second);
    EXPECT_EQ(rules()->GetAlienAtlasData(eAlienType_0)->PicName, "Character_01.png");
    EXPECT_EQ(rules()->GetAlienAtlasData(eAlienType_0)->SellValue, 1);

    // The same changed values under an unused type are accepted, which shows that the first call
    // was turned down because the type was present and not because of its contents.
    AlienAtlasData extra = second;
    extra.AlienType = static_cast<eAlienType>(40);
    rules()->AddAlienAtlasData(extra);
    ASSERT_NE(rules()->GetAlienAtlasData(extra.AlienType), nullptr);
    EXPECT_EQ(rules()->GetAlienAtlasData(extra.AlienType)->SellValue, 999);
    DataDefine::DestroyInstance();  // the next test sees the tables as built
}

// ---------------------------------------------------------------------------------------------
// Language

TEST(DataDefineLangeage, StartsTraditionalChineseAndFollowsTheSetter) {
    // An earlier test may have set another language on the shared instance, so the starting value
    // is read from a new one.
    DataDefine::DestroyInstance();
    EXPECT_EQ(rules()->getLangeage(), eLangeage_TraditionalChinese);
    rules()->setLangeage(eLangeage_English);
    EXPECT_EQ(rules()->getLangeage(), eLangeage_English);
    // The choice lives only in the instance: a new one is back at the starting language. This also
    // leaves the default for the tests that follow.
    DataDefine::DestroyInstance();
    EXPECT_EQ(rules()->getLangeage(), eLangeage_TraditionalChinese);
}

}  // namespace
