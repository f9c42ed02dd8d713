/*
 * Fixes the numeric values of the game's enumerators and the starting values of a field alien
 * record. The enum test compares a table of rows in one loop, so a mismatch is reported by
 * enumerator name and the remaining rows are still checked.
 */
#include <gtest/gtest.h>

#include "game/data/DataTypes.h"

namespace {

// These numbers are stored in the save file and sent to the host; a reordering breaks both.
TEST(DataTypes, EnumeratorsKeepTheirStoredValues) {
    struct Case {
        const char* name;
        int actual;
        int stored;
    };
// Each row names its enumerator, so a failure says which one moved.
#define STORED(enumerator, value) \
    { #enumerator, enumerator, value }
    // The rows sample points of the longer enums. With eAlienType_0, eAlienType_Dead and
    // eAlienType_39 at 0, 19 and 39, an implicitly numbered enumerator inserted between the first
    // two would push the later ones up and fail both rows.
    const Case cases[] = {
        STORED(eAlienType_0, 0),
        STORED(eAlienType_Dead, 19),
        STORED(eAlienType_39, 39),
        STORED(eAlienAction_Grow, 0),
        STORED(eAlienAction_Split, 1),
        STORED(eAlienAction_Mix, 2),
        STORED(eHitType_Wall, 0),
        STORED(eHitType_Alien, 1),
        STORED(eScreenDirection_Up, 0),
        STORED(eScreenDirection_Down, 1),
        STORED(eScreenDirection_Left, 2),
        STORED(eScreenDirection_Right, 3),
        STORED(eLangeage_TraditionalChinese, 0),
        STORED(eLangeage_SimplifiedChinese, 1),
        STORED(eLangeage_English, 2),
        STORED(ePlanetType_8, 8),
        STORED(ePlanetType_Any, 9),
        STORED(eBuildingType_8, 8),
        STORED(eBuildingType_Any, 9),
        STORED(eFoodType_1, 1),
        STORED(eFoodType_5, 5),
        STORED(eGiftCodeFirm_MF, 0),
        STORED(eGiftCodeFirm_SD, 4),
        STORED(eGiftCodeFirm_Unknow, 5),
        STORED(PayDataItemID_0, 0),
        STORED(PayDataItemID_5, 5),
        STORED(MsgType_0, 0),
        STORED(MsgType_1, 1),
    };
#undef STORED
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.stored) << c.name;
}

TEST(DataTypes, AFieldAlienStartsAtLevelOneUnfedInTheCentre) {
    TheFieldAlienData data;
    EXPECT_EQ(data.AlienLv, 1);
    EXPECT_EQ(data.HaveNutrientTime, 0);
    EXPECT_EQ(data.NotHaveNutrientTime, 0);
    // Half of the 720 by 1280 design resolution in each direction.
    EXPECT_EQ(data.AlienPos, engine::Vec2(360.0f, 640.0f));
}

}  // namespace
