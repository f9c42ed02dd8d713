/*
 * Gathers the achievement ids in a set, where equal strings collapse into one, so a shared id
 * shows up as a count that is too small.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/host/AchievementIds.h"

namespace {

// Two roles sharing an id would unlock each other's achievement on the service.
TEST(AchievementIds, TheTwentyFiveServiceIdsAndTheLeaderboardAreDistinct) {
    using namespace AchievementIds;
    std::set<std::string> ids = {
        AlienType1,
        AlienType5,
        AlienType8,
        AlienType9,
        AlienType10,
        AlienType12,
        AlienType14,
        AlienType15,
        AlienType16,
        AlienType17,
        AlienType18,
        AlienType19,
        ThirtySalesInOneSellMode,
        StrokeTwentySeconds,
        OwnThreePlanets,
        OwnSixPlanets,
        OwnThreeBuildings,
        OwnSixBuildings,
    };
    // The 18 ids listed above and this series must fill 25 places together, so the series has to
    // bring 7 that are new.
    ids.insert(CollectionSeries.begin(), CollectionSeries.end());
    EXPECT_EQ(ids.size(), 25u);
    for (const char* other : {Seeding, Click, PlayerLevelLeaderboard}) EXPECT_EQ(ids.count(other), 0u) << other;
    EXPECT_EQ(ids.count(""), 0u);
}

}  // namespace
