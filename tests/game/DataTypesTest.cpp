#include <gtest/gtest.h>

#include "game/data/DataTypes.h"

namespace {

// These numbers are stored in the save file and sent to the host; a reordering breaks both.
TEST(DataTypes, EnumeratorsKeepTheirStoredValues) {
    struct Case {
        int actual;
        int stored;
    };
    const Case cases[] = {
        {eAlienType_0, 0},           {eAlienType_Dead, 19},           {eAlienType_39, 39},
        {eAlienAction_Grow, 0},      {eAlienAction_Split, 1},         {eAlienAction_Mix, 2},
        {eHitType_Wall, 0},          {eHitType_Alien, 1},
        {eScreenDirection_Up, 0},    {eScreenDirection_Down, 1},      {eScreenDirection_Left, 2},
        {eScreenDirection_Right, 3},
        {eLangeage_TraditionalChinese, 0}, {eLangeage_SimplifiedChinese, 1}, {eLangeage_English, 2},
        {ePlanetType_8, 8},          {ePlanetType_Any, 9},
        {eBuildingType_8, 8},        {eBuildingType_Any, 9},
        {eFoodType_1, 1},            {eFoodType_5, 5},
        {eGiftCodeFirm_MF, 0},       {eGiftCodeFirm_SD, 4},           {eGiftCodeFirm_Unknow, 5},
        {PayDataItemID_0, 0},        {PayDataItemID_5, 5},
        {MsgType_0, 0},              {MsgType_1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.stored);
}

TEST(DataTypes, AFieldAlienStartsAtLevelOneUnfedInTheCentre) {
    TheFieldAlienData data;
    EXPECT_EQ(data.AlienLv, 1);
    EXPECT_EQ(data.HaveNutrientTime, 0);
    EXPECT_EQ(data.NotHaveNutrientTime, 0);
    EXPECT_EQ(data.AlienPos, engine::Vec2(360.0f, 640.0f));
}

}  // namespace
