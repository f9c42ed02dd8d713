// DataTypes: the game's vocabulary. The enumerations with their numeric values and the catalogue
// records that DataDefine holds and hands out by pointer or by value.
// Promises: every enumeration has the fixed underlying type int, and its numeric values never
// change: they are stored as plain 32-bit integers in the save file and in host messages, and any
// integer read back from there converts to the enumeration without undefined behaviour. Values
// that the tables use only as numbers are named after their number.
// Records are plain value types with public fields that own their strings and containers;
// pictures are sprite-frame names, "empty.png" marking an empty picture slot.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

// The kind of an alien; keys of the alien catalogue. The value is not the number in the alien's
// picture name (type 11 is "Character_03.png"). Type 19 is the dead alien: it never grows, eats,
// splits or merges.
enum eAlienType : int {
    eAlienType_0 = 0,
    eAlienType_1 = 1,
    eAlienType_2 = 2,
    eAlienType_3 = 3,
    eAlienType_4 = 4,
    eAlienType_5 = 5,
    eAlienType_6 = 6,
    eAlienType_7 = 7,
    eAlienType_8 = 8,
    eAlienType_9 = 9,
    eAlienType_10 = 10,
    eAlienType_11 = 11,
    eAlienType_12 = 12,
    eAlienType_13 = 13,
    eAlienType_14 = 14,
    eAlienType_15 = 15,
    eAlienType_16 = 16,
    eAlienType_17 = 17,
    eAlienType_18 = 18,
    eAlienType_19 = 19,
    eAlienType_20 = 20,
    eAlienType_21 = 21,
    eAlienType_22 = 22,
    eAlienType_23 = 23,
    eAlienType_24 = 24,
    eAlienType_25 = 25,
    eAlienType_26 = 26,
    eAlienType_27 = 27,
    eAlienType_28 = 28,
    eAlienType_29 = 29,
    eAlienType_30 = 30,
    eAlienType_31 = 31,
    eAlienType_32 = 32,
    eAlienType_33 = 33,
    eAlienType_34 = 34,
    eAlienType_35 = 35,
    eAlienType_36 = 36,
    eAlienType_37 = 37,
    eAlienType_38 = 38,
    eAlienType_39 = 39,
    // The dead alien, what an alien becomes after starving for the dead time.
    eAlienType_Dead = eAlienType_19,
};

// The reaction chosen when a ready alien is touched (status pictures "Status_01.png" to
// "Status_03.png" in this order).
enum eAlienAction : int {
    eAlienAction_Grow = 0,   // gains one level
    eAlienAction_Split = 1,  // loses one level (not below 1) and adds an alien of a split type
    eAlienAction_Mix = 2,    // merges with its partner into the merged type
};

// What an alien touched. A reaction drawn for a single alien without a partner counts as a wall.
enum eHitType : int {
    eHitType_Wall = 0,
    eHitType_Alien = 1,
};

// The side of the screen gravity pulls towards; aliens turn their feet to that side.
enum eScreenDirection : int {
    eScreenDirection_Up = 0,     // gravity (0, +g), alien rotation 180 degrees
    eScreenDirection_Down = 1,   // gravity (0, -g), rotation 0; the starting direction
    eScreenDirection_Left = 2,   // gravity (-g, 0), rotation 90 degrees
    eScreenDirection_Right = 3,  // gravity (+g, 0), rotation -90 degrees
};

// The interface language. Its sprite atlases are "image/common_ui.plist", "image/common_ui2.plist"
// and "image/common_ui3.plist", with "_cn" (simplified) or "_eng" (English) before ".plist".
enum eLangeage : int {
    eLangeage_TraditionalChinese = 0,
    eLangeage_SimplifiedChinese = 1,
    eLangeage_English = 2,
};

// The planet the field stands on. ePlanetType_Any never names a planet: in an alien's planet
// conditions it admits every planet.
enum ePlanetType : int {
    ePlanetType_0 = 0,
    ePlanetType_1 = 1,
    ePlanetType_2 = 2,
    ePlanetType_3 = 3,
    ePlanetType_4 = 4,
    ePlanetType_5 = 5,
    ePlanetType_6 = 6,
    ePlanetType_7 = 7,
    ePlanetType_8 = 8,
    ePlanetType_Any = 9,
};

// The building placed on the field. eBuildingType_Any in an alien's building conditions admits
// every building.
enum eBuildingType : int {
    eBuildingType_0 = 0,
    eBuildingType_1 = 1,
    eBuildingType_2 = 2,
    eBuildingType_3 = 3,
    eBuildingType_4 = 4,
    eBuildingType_5 = 5,
    eBuildingType_6 = 6,
    eBuildingType_7 = 7,
    eBuildingType_8 = 8,
    eBuildingType_Any = 9,
};

// A property tag carried by each planet record; no rule reads it.
enum ePlanetProperty : int {
    ePlanetProperty_0 = 0,
    ePlanetProperty_1 = 1,
    ePlanetProperty_3 = 3,
    ePlanetProperty_5 = 5,
    ePlanetProperty_6 = 6,
};

// The kind of food ("Food_01.png" to "Food_05.png"); there is no food 0.
enum eFoodType : int {
    eFoodType_1 = 1,
    eFoodType_2 = 2,
    eFoodType_3 = 3,
    eFoodType_4 = 4,
    eFoodType_5 = 5,
};

// The issuer of a gift code; DataDefine maps each to the code string the host reports.
enum eGiftCodeFirm : int {
    eGiftCodeFirm_MF = 0,
    eGiftCodeFirm_GC = 1,
    eGiftCodeFirm_AR = 2,
    eGiftCodeFirm_TW = 3,
    eGiftCodeFirm_SD = 4,
    eGiftCodeFirm_Unknow = 5,
};

// A purchasable crystal pack: value N - 1 is the pack behind the shop button "Crystal<N>Btn".
enum PayDataItemID : int {
    PayDataItemID_0 = 0,
    PayDataItemID_1 = 1,
    PayDataItemID_2 = 2,
    PayDataItemID_3 = 3,
    PayDataItemID_4 = 4,
    PayDataItemID_5 = 5,
};

// The notice shown by the main HUD.
enum MsgType : int {
    MsgType_0 = 0,  // raised by the seed button ("word_08.png", with its extra button)
    MsgType_1 = 1,  // raised by the energy button ("word_15.png", extra button hidden)
    MsgType_CannotSeed = MsgType_0,
    MsgType_NotEnoughCoin = MsgType_1,
};

// One alien type of the catalogue, built once at start-up from all its fields in this order.
struct AlienData {
    eAlienType AlienType;
    std::string PicName;
    bool IsSheetS;
    // One entry is drawn uniformly, so a repeated entry counts twice; empty for the dead alien.
    std::vector<eAlienType> CanSplitType;
    // Partner's type -> candidate results of a merge started by this alien.
    std::map<eAlienType, std::vector<eAlienType>> MixTypeMap;
    // Conditions under which a merge may produce this type; the value 9 admits any.
    std::vector<ePlanetType> NeedPlanetType;
    std::vector<eBuildingType> NeedBuildingType;
    int SellValue;              // coins and experience of one sale, before the level's rate
    int Mass;                   // physics mass at scale 1
    std::string AchievementID;  // unlocked when the type is first obtained; empty for none
    int MixRate;                // merge chance in percent
    int NeedPlayerLv;           // lowest player level at which a merge may produce this type
};

// One weighted entry of a reaction table; the weights of one level add up to 100.
struct AlienActionRateData {
    int Rate;
    eAlienAction Action;
};

// The growth table; index 0 to 4 stands for alien levels 1 to 5.
struct AlienGrowingUpData {
    std::array<float, 5> LvScale{};
    std::array<float, 5> ExpRate{};                                 // read back truncated to an integer
    std::array<int, 5> GrowingUpTime{};                             // seconds of nourished time before a reaction
    int DeadTime = 0;                                               // seconds without nutrient before an alien dies
    std::map<int, std::vector<AlienActionRateData>> ActionRateMap;  // alien level -> weights
};

// The saved state of one alien on the field. The default position is the centre of the visible
// area, which under the show-all design resolution of 720 x 1280 is (360, 640).
struct TheFieldAlienData {
    int AlienLv = 1;
    int HaveNutrientTime = 0;     // nourished seconds at the current level
    int NotHaveNutrientTime = 0;  // seconds without nutrient at the current level
    engine::Vec2 AlienPos{360.0f, 640.0f};
};

struct PlanetData {
    std::string PicName;  // the field's background picture
    float Gravity;        // strength of the field's gravity
    ePlanetProperty Property;
    float PropertyValue;
};

struct BuildingData {
    std::string PicName;
};

struct FoodData {
    eFoodType FoodType;
    int Coin;
    int GrowTime;  // seconds added to the eater's nourished time
    int AddLv;     // above 0: the eater gains one level if it is at level 4 or below
    int EatCount;  // aliens fed by one unit; 99 means every alien on the field
    std::string PicName;
};

// One energy purchase option: it sets the energy time to Minute * 60 + Second seconds.
struct EnergyData {
    int Coin;
    int Minute;
    int Second;
};

struct ShopData_Food {
    std::string PicName;
    std::string NamePicName;
    std::string ConditionPic1;
    std::string ConditionPic2;
    std::string ConditionPic3;
    std::string ConditionPic4;
    int Price;
    int Num;  // units received per purchase
};

struct ShopData_Planet {
    std::string PicName;
    std::string NamePicName;
    std::string ConditionPic1;
    std::string ConditionPic2;
    std::string ConditionPic3;
    std::string ConditionPic4;
    int Price;
    int NeedPlayerLv;
};

struct ShopData_Build {
    std::string PicName;
    std::string NamePicName;
    std::string ConditionPic1;
    std::string ConditionPic2;
    std::string ConditionPic3;
    std::string ConditionPic4;
    int Price;
    int NeedPlayerLv;
};

// The reward for reaching a player level.
struct LevelUpReward {
    int ItemType;  // 0 coins, 1 to 6 the food of that number
    int Num;       // coins or food units
    int GetType;   // 1 pays out on the get button; 2 to 5 through a host request
};

// One entry of the collection.
struct AlienAtlasData {
    eAlienType AlienType;
    bool IsSheetS;
    std::string PicName;
    std::string NamePicName;
    eAlienType Merge1Type;
    eAlienType Merge2Type;
    std::string Merge1PicName;  // "empty.png" when the type has no recipe
    std::string Merge2PicName;
    std::string Condition1PicName;  // planet
    std::string Condition2PicName;  // building
    std::string Condition3PicName;  // other
    std::string UnknowPicName;
    std::vector<std::string> DescriptionPicName;  // three lines of description
    int SellValue;                                // the value shown, which may differ from the catalogue's
    int NeedPlayerLv;                             // the development level shown
};
