/*
 * Holds the game's balance tables in maps and answers questions about them. The constructor fills
 * the growth data and init fills the rest, so the other getters find empty maps until init has
 * run. Alien rows are written with plain numbers and turned into enums as they are stored. A
 * lookup of a missing key gives a null pointer or a fixed fallback value. The methods that choose
 * an alien's action, merge result or split type combine these tables with GameRandom::draw.
 */
#include "game/data/DataDefine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "engine/base/Log.h"
#include "game/data/GameRandom.h"
#include "game/host/AchievementIds.h"

namespace {

// Planets and buildings are numbered 0 to 8, so 9 cannot be taken for a real one. Cast to the
// enums it has to equal ePlanetType_Any and eBuildingType_Any, which CheckAlienCanMix searches
// for.
constexpr int Any = 9;     // the wildcard planet or building of a merge condition
constexpr bool N = false;  // collection sheet N
constexpr bool S = true;   // collection sheet S
const char* const None = "";
const char* const Empty = "empty.png";

// The cast checks nothing: a mistyped number in a row becomes an enum value that a later lookup
// may not find. Order and repeats are kept, and both matter to the random picks that index these
// lists.
template <typename E>
std::vector<E> toEnums(const std::vector<int>& values) {
    std::vector<E> result;
    result.reserve(values.size());
    for (int value : values) result.push_back(static_cast<E>(value));
    return result;
}

// The width of two is a minimum: 7 gives Description_07.png and 120 gives Description_120.png. The
// longest int has 11 characters, which makes 27 with the fixed text, so 32 bytes hold any number
// and the terminator.
std::string descriptionPicName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Description_%02d.png", number);
    return name;
}

template <typename E>
bool contains(const std::vector<E>& values, E value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Returns a pointer into the map itself, not a copy. It stays good as long as that entry does, so
// it must not be kept across another run of init, which assigns most of the maps anew.
template <typename Map>
const typename Map::mapped_type* lookup(const Map& map, const typename Map::key_type& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// Growth data is set here and not in init, so the growth getters and GetRandomAlienAction have
// their numbers from construction on.
DataDefine::DataDefine() {
    // A row keeps the values of one level together for editing, while the stored form has one
    // array per value, indexed by level.
    struct LevelRow {
        int level;
        float lvScale;
        float expRate;
        int growingUpTime;
    };
    const LevelRow levels[] = {
        // level  LvScale  ExpRate  GrowingUpTime (s)
        {1, 0.2f, 1.0f, 20}, {2, 0.5f, 1.5f, 30}, {3, 0.8f, 2.0f, 60}, {4, 1.2f, 2.5f, 80}, {5, 1.6f, 3.0f, 120},
    };
    // Levels count from 1 and the arrays from 0, so level 1 lands at index 0 and level 5 at index
    // 4. A sixth level would need larger arrays and also wider bounds in GetGrowingUpTime,
    // GetLvScale and GetExpRate, which refuse anything above 5.
    for (const LevelRow& row : levels) {
        m_AlienGrowingUpData.LvScale[row.level - 1] = row.lvScale;
        m_AlienGrowingUpData.ExpRate[row.level - 1] = row.expRate;
        m_AlienGrowingUpData.GrowingUpTime[row.level - 1] = row.growingUpTime;
    }
    m_AlienGrowingUpData.DeadTime = 1800;
    // Per level, a list of weights and actions. The weights of a level add up to 100, as in 20 +
    // 50 + 30 for level 4, but GetRandomAlienAction divides by the sum of the entries it keeps, so
    // this is a convention for reading them as percentages. Levels 1 and 2 can only grow, and
    // level 5 has no entry to grow further.
    m_AlienGrowingUpData.ActionRateMap = {
        {1, {{100, eAlienAction_Grow}}},
        {2, {{100, eAlienAction_Grow}}},
        {3, {{40, eAlienAction_Grow}, {20, eAlienAction_Mix}, {40, eAlienAction_Split}}},
        {4, {{20, eAlienAction_Grow}, {50, eAlienAction_Mix}, {30, eAlienAction_Split}}},
        {5, {{90, eAlienAction_Mix}, {10, eAlienAction_Split}}},
    };
}

// The steps can run in any order, since each one fills its own maps from constants and reads none
// of the others. The language is reset here, so a choice made through setLangeage has to come
// after init.
bool DataDefine::init() {
    m_Langeage = eLangeage_TraditionalChinese;
    InitEnergyData();
    InitAlienData();
    InitPlanetData();
    InitBuildingData();
    InitPlayerExpData();
    InitFoodData();
    InitShopData();
    InitAlienAtlasData();
    InitPageAlienMap();
    InitElapsedChgMap();
    InitLevelUpReward();
    InitGiftCodeFirmStringMap();
    return true;
}

eLangeage DataDefine::getLangeage() const { return m_Langeage; }

void DataDefine::setLangeage(eLangeage langeage) { m_Langeage = langeage; }

// Copies the whole structure, the action map included, so changing the result does not alter the
// tables. For a single value the getters by level are cheaper.
AlienGrowingUpData DataDefine::getGrowingUpData() const { return m_AlienGrowingUpData; }

// Coins buy a span of time: key 1 costs nothing and gives 15 minutes, key 5 costs 999 and gives
// 720 minutes, which is 12 hours. Keys start at 1, so GetEnergyData(0) returns null.
void DataDefine::InitEnergyData() {
    m_EnergyDataMap = {
        // key  Coin  Minute  Second
        {1, {0, 15, 0}}, {2, {100, 60, 0}}, {3, {250, 180, 0}}, {4, {500, 480, 0}}, {5, {999, 720, 0}},
    };
}

void DataDefine::InitAlienData() {
    // A row in plain integers, so that the table below stays compact; the loop after the table
    // converts it to AlienData.
    struct AlienRow {
        int type;
        const char* picture;
        bool sheetS;
        // GetRandomAlienSynthesisType draws one entry by index, so a repeated type counts twice:
        // {0, 5} gives 0 or 5 at about even odds, while {0, 0} can only give 0.
        std::vector<int> canSplitType;
        // Read from the row of the alien a merge would produce, not from the rows of the two that
        // merge. An empty list accepts no planet at all; a free choice has to be written as {Any}.
        std::vector<int> needPlanetType;
        // Has to hold together with the planet condition: a result that needs planet 1 and
        // building 1 is refused when only one of them is in place.
        std::vector<int> needBuildingType;
        int sellValue;
        int mass;
        const char* achievementID;
        int mixRate;
        // Also tested on the merge result: the player must have reached this level before the type
        // can come out of a merge.
        int needPlayerLv;
        // The row of the first alien passed to CheckAlienCanMix is the one that is searched, so a
        // pair meant to merge in either order needs an entry in both rows. Types 1 and 2 show
        // this: row 1 lists {2, {5}} and row 2 lists {1, {5}}.
        std::vector<std::pair<int, std::vector<int>>> mixTypeMap;  // partner -> results
    };
    // The order of the rows does not matter, because they end up in a map sorted by type. Picture
    // numbers are independent of type numbers: type 11 uses Character_03.png and type 3 uses
    // Character_04.png. Type 19 has empty split, planet, building and merge lists, so it neither
    // starts a merge nor passes as the result of one.
    const AlienRow rows[] = {
        // type  picture  sheet  CanSplitType  NeedPlanetType  NeedBuildingType  SellValue  Mass  AchievementID  MixRate
        // NeedPlayerLv  MixTypeMap
        {0, "Character_01.png", N, {0, 0}, {Any}, {Any}, 1, 1, None, 100, 1, {{0, {1, 11, 3, 2, 7, 4}}}},
        {1,
         "Character_02.png",
         N,
         {0, 1},
         {Any},
         {0},
         2,
         1,
         AchievementIds::AlienType1,
         100,
         1,
         {{2, {5}}, {4, {6}}, {11, {20}}, {3, {22}}, {6, {25}}, {7, {21}}}},
        {11, "Character_03.png", N, {0, 11}, {4}, {Any}, 3, 5, None, 100, 16, {{10, {13}}, {1, {20}}, {20, {34}}}},
        {3, "Character_04.png", N, {0, 3}, {0}, {1}, 3, 1, None, 100, 4, {{5, {9}}, {1, {22}}}},
        {2, "Character_05.png", N, {0, 2}, {1}, {Any}, 3, 2, None, 100, 2, {{1, {5}}}},
        {7, "Character_06.png", N, {0, 7}, {3}, {Any}, 3, 2, None, 100, 8, {{13, {15}}, {5, {10}}, {1, {21}}}},
        {4, "Character_07.png", N, {0, 4}, {2}, {Any}, 3, 3, None, 100, 6, {{1, {6}}, {6, {8}}}},
        {13, "Character_08.png", N, {0, 13}, {5}, {1}, 5, 1, None, 100, 19, {{12, {14}}, {7, {15}}, {9, {26}}}},
        {6, "Character_09.png", N, {0, 6}, {2}, {0}, 3, 1, None, 100, 7, {{4, {8}}, {5, {10}}, {1, {25}}}},
        {19, "Character_10.png", N, {}, {}, {}, 1, 0, AchievementIds::AlienType19, 100, 1, {}},
        {5,
         "Character_11.png",
         S,
         {0, 5},
         {1},
         {1},
         10,
         3,
         AchievementIds::AlienType5,
         30,
         5,
         {{3, {9}}, {7, {10}}, {30, {33}}}},
        {10,
         "Character_12.png",
         S,
         {0, 10},
         {2},
         {1},
         15,
         2,
         AchievementIds::AlienType10,
         30,
         8,
         {{8, {12}}, {11, {13}}, {21, {31}}}},
        {15,
         "Character_13.png",
         S,
         {0, 15},
         {3},
         {4},
         15,
         4,
         AchievementIds::AlienType15,
         30,
         22,
         {{17, {14}}, {22, {28}}}},
        {17, "Character_14.png", S, {0, 17}, {2}, {5}, 20, 5, AchievementIds::AlienType17, 10, 25, {}},
        {8,
         "Character_15.png",
         S,
         {0, 8},
         {3},
         {2},
         10,
         3,
         AchievementIds::AlienType8,
         30,
         10,
         {{10, {12}}, {22, {23}}, {25, {32}}}},
        {9,
         "Character_16.png",
         S,
         {0, 9},
         {0},
         {3},
         10,
         2,
         AchievementIds::AlienType9,
         13,
         1,
         {{12, {16}}, {13, {26}}}},
        {16,
         "Character_17.png",
         S,
         {0, 16},
         {4},
         {4},
         30,
         4,
         AchievementIds::AlienType16,
         10,
         22,
         {{14, {18}}, {20, {24}}}},
        {14,
         "Character_18.png",
         S,
         {0, 14},
         {5},
         {0},
         30,
         4,
         AchievementIds::AlienType14,
         10,
         19,
         {{16, {18}}, {15, {17}}, {20, {27}}}},
        {12,
         "Character_19.png",
         S,
         {0, 12},
         {4},
         {2},
         25,
         4,
         AchievementIds::AlienType12,
         10,
         16,
         {{13, {14}}, {9, {16}}, {34, {35}}}},
        {18,
         "Character_20.png",
         S,
         {0, 18},
         {5},
         {5},
         50,
         5,
         AchievementIds::AlienType18,
         10,
         25,
         {{24, {29}}, {27, {36}}, {32, {39}}}},
        {20, "Character_21.png", N, {0, 20}, {4}, {4}, 20, 5, None, 10, 26, {{16, {24}}, {14, {27}}, {15, {34}}}},
        {22, "Character_22.png", S, {0, 22}, {1}, {3}, 20, 3, None, 10, 27, {{8, {23}}, {15, {28}}}},
        {23, "Character_23.png", S, {0, 23}, {0}, {0}, 20, 3, None, 10, 28, {{33, {37}}}},
        {24, "Character_24.png", S, {0, 24}, {4}, {5}, 25, 3, None, 10, 29, {{18, {29}}}},
        {25, "Character_25.png", S, {0, 25}, {6}, {3}, 25, 2, None, 10, 30, {{21, {30}}, {8, {32}}}},
        {26, "Character_26.png", S, {0, 26}, {6}, {6}, 25, 3, None, 10, 31, {}},
        {27, "Character_27.png", S, {0, 27}, {6}, {5}, 25, 3, None, 10, 32, {{18, {36}}}},
        {28, "Character_28.png", S, {0, 28}, {0}, {4}, 25, 3, None, 10, 33, {}},
        {29, "Character_29.png", S, {0, 29}, {3}, {5}, 25, 3, None, 10, 34, {}},
        {21, "Character_30.png", N, {0, 21}, {7}, {0}, 20, 2, None, 10, 35, {{25, {30}}, {10, {31}}}},
        {30, "Character_31.png", S, {0, 30}, {7}, {7}, 20, 2, None, 10, 36, {{5, {33}}}},
        {31, "Character_32.png", S, {0, 31}, {7}, {6}, 25, 4, None, 10, 37, {}},
        {32, "Character_33.png", S, {0, 32}, {6}, {2}, 25, 4, None, 10, 38, {{35, {38}}, {18, {39}}}},
        {33, "Character_34.png", S, {0, 33}, {4}, {1}, 25, 4, None, 10, 39, {{23, {37}}}},
        {34, "Character_35.png", S, {0, 34}, {8}, {0}, 25, 4, None, 10, 40, {{12, {35}}}},
        {35, "Character_36.png", S, {0, 35}, {8}, {8}, 30, 5, None, 10, 41, {{32, {38}}}},
        {36, "Character_37.png", S, {0, 36}, {3}, {5}, 30, 5, None, 5, 43, {}},
        {37, "Character_38.png", S, {0, 37}, {6}, {8}, 30, 5, None, 5, 45, {}},
        {38, "Character_39.png", S, {0, 38}, {8}, {5}, 30, 5, None, 5, 47, {}},
        {39, "Character_40.png", S, {0, 39}, {5}, {4}, 30, 5, None, 5, 49, {}},
    };
    for (const AlienRow& row : rows) {
        std::map<eAlienType, std::vector<eAlienType>> mixTypeMap;
        // emplace keeps the first entry for a partner, so several results for one partner belong
        // in one list, as in row 0, where partner 0 leads to six candidates.
        for (const auto& [partner, results] : row.mixTypeMap)
            mixTypeMap.emplace(static_cast<eAlienType>(partner), toEnums<eAlienType>(results));
        AlienData data{static_cast<eAlienType>(row.type),
                       row.picture,
                       row.sheetS,
                       toEnums<eAlienType>(row.canSplitType),
                       std::move(mixTypeMap),
                       toEnums<ePlanetType>(row.needPlanetType),
                       toEnums<eBuildingType>(row.needBuildingType),
                       row.sellValue,
                       row.mass,
                       row.achievementID,
                       row.mixRate,
                       row.needPlayerLv};
        // Reading the type and moving the structure in one call is fine: std::move is only a cast,
        // and an enum keeps its value when it is moved from. If two rows had the same type, the
        // first would stay and the second would be dropped.
        m_AlienDataMap.emplace(data.AlienType, std::move(data));
    }
}

// Planets count from 0 and their pictures from 1, so ePlanetType_0 shows Scenes_01.png. The
// property number is not the planet number: planets 1 and 5 share ePlanetProperty_1 with the
// values 1 and 4, and planets 3, 6, 7 and 8 share ePlanetProperty_6.
void DataDefine::InitPlanetData() {
    m_PlanetDataMap = {
        // planet  PicName  Gravity  Property  PropertyValue
        {ePlanetType_0, {"plant/Scenes_01.png", 500.0f, ePlanetProperty_0, 3.0f}},
        {ePlanetType_1, {"plant/Scenes_02.png", 250.0f, ePlanetProperty_1, 1.0f}},
        {ePlanetType_2, {"plant/Scenes_03.png", 300.0f, ePlanetProperty_3, 2.0f}},
        {ePlanetType_3, {"plant/Scenes_04.png", 800.0f, ePlanetProperty_6, 5.0f}},
        {ePlanetType_4, {"plant/Scenes_05.png", 400.0f, ePlanetProperty_5, 2.0f}},
        {ePlanetType_5, {"plant/Scenes_06.png", 100.0f, ePlanetProperty_1, 4.0f}},
        {ePlanetType_6, {"plant/Scenes_07.png", 400.0f, ePlanetProperty_6, 2.0f}},
        {ePlanetType_7, {"plant/Scenes_08.png", 900.0f, ePlanetProperty_6, 1.0f}},
        {ePlanetType_8, {"plant/Scenes_09.png", 250.0f, ePlanetProperty_6, 5.0f}},
    };
}

// These are the two-digit pictures under "building/"; the shop and the collection use the
// three-digit names such as Build_001.png for the same building, so the two sets of names cannot
// be exchanged.
void DataDefine::InitBuildingData() {
    m_BuildingDataMap = {
        {eBuildingType_0, {"building/Build_01.png"}}, {eBuildingType_1, {"building/Build_02.png"}},
        {eBuildingType_2, {"building/Build_03.png"}}, {eBuildingType_3, {"building/Build_04.png"}},
        {eBuildingType_4, {"building/Build_05.png"}}, {eBuildingType_5, {"building/Build_06.png"}},
        {eBuildingType_6, {"building/Build_07.png"}}, {eBuildingType_7, {"building/Build_08.png"}},
        {eBuildingType_8, {"building/Build_09.png"}},
    };
}

void DataDefine::InitPlayerExpData() {
    // Experience needed at level L: perLevel * L + fixed, for L from first to last.
    struct ExpRange {
        // Both ends belong to the range, so the next range has to begin at last + 1. A gap would
        // make GetPlayerExpData fall back to its default, and an overlap would let the later range
        // overwrite the earlier one.
        int first;
        int last;
        int perLevel;
        int fixed;
    };
    // Either factor may be 0: levels 1 and 2 use only the fixed part, the others only the part per
    // level. Level 3 needs 20 * 3 = 60, level 10 needs 200, level 11 needs 40 * 11 = 440 and level
    // 99 needs 99000. The cost jumps where a range starts, as from 5000 at level 50 to 10200 at
    // level 51.
    const ExpRange ranges[] = {
        // levels     perLevel  fixed
        {1, 1, 0, 20},    {2, 2, 0, 30},    {3, 10, 20, 0},   {11, 20, 40, 0},  {21, 30, 60, 0},  {31, 40, 80, 0},
        {41, 50, 100, 0}, {51, 60, 200, 0}, {61, 70, 400, 0}, {71, 80, 600, 0}, {81, 90, 800, 0}, {91, 99, 1000, 0},
    };
    for (const ExpRange& range : ranges)
        for (int level = range.first; level <= range.last; ++level)
            m_PlayerExpDataMap[level] = range.perLevel * level + range.fixed;
}

// Foods 1 and 2 carry a GrowTime and no AddLv, foods 3 to 5 the reverse. The key equals the number
// of the food type, which is what lets GetFoodData take a plain int.
void DataDefine::InitFoodData() {
    m_FoodDataMap = {
        // key  FoodType  Coin  GrowTime  AddLv  EatCount  PicName
        {1, {eFoodType_1, 50, 10, 0, 1, "Food_01.png"}},   {2, {eFoodType_2, 100, 20, 0, 1, "Food_02.png"}},
        {3, {eFoodType_3, 300, 0, 1, 3, "Food_03.png"}},   {4, {eFoodType_4, 500, 0, 2, 5, "Food_04.png"}},
        {5, {eFoodType_5, 1000, 0, 3, 99, "Food_05.png"}},
    };
}

// The three maps do not count alike: foods start at key 1, planets and buildings at key 0, like
// their enums. Key 0 is therefore a valid planet or building but gives null for a food. The food
// prices repeat the Coin column of InitFoodData (50, 100, 300, 500, 1000), so a new price has to
// be entered in both places.
void DataDefine::InitShopData() {
    m_ShopData_FoodMap = {
        // key  PicName  NamePicName  ConditionPic1-4  Price  Num
        {1, {"Food_01.png", "FoodName_01.png", Empty, Empty, Empty, Empty, 50, 10}},
        {2, {"Food_02.png", "FoodName_02.png", Empty, Empty, Empty, Empty, 100, 10}},
        {3, {"Food_03.png", "FoodName_03.png", Empty, Empty, Empty, Empty, 300, 5}},
        {4, {"Food_04.png", "FoodName_04.png", Empty, Empty, Empty, Empty, 500, 3}},
        {5, {"Food_05.png", "FoodName_05.png", Empty, Empty, Empty, Empty, 1000, 1}},
    };
    // The last number is the player level required, where the food rows have a quantity. The
    // levels are tied to the alien table: planet 1 opens at level 2, which is also the level of
    // alien type 2, the type that needs that planet. Raising one without the other would move the
    // point at which that alien can first be made.
    m_ShopData_PlanetMap = {
        // key  PicName  NamePicName  ConditionPic1  ConditionPic2  ConditionPic3-4  Price  NeedPlayerLv
        {0, {"Planet_01.png", "PlanetName_01.png", "condition_01.png", "condition_02.png", Empty, Empty, 0, 1}},
        {1, {"Planet_02.png", "PlanetName_02.png", "condition_03.png", "condition_04.png", Empty, Empty, 50, 2}},
        {2, {"Planet_03.png", "PlanetName_03.png", "condition_05.png", Empty, Empty, Empty, 300, 6}},
        {3, {"Planet_04.png", "PlanetName_04.png", "condition_06.png", Empty, Empty, Empty, 500, 8}},
        {4, {"Planet_05.png", "PlanetName_05.png", "condition_05.png", "condition_07.png", Empty, Empty, 3000, 16}},
        {5, {"Planet_06.png", "PlanetName_06.png", "condition_07.png", Empty, Empty, Empty, 4500, 19}},
        {6, {"Planet_07.png", "PlanetName_07.png", "condition_07.png", Empty, Empty, Empty, 15000, 30}},
        {7, {"Planet_08.png", "PlanetName_08.png", "condition_07.png", Empty, Empty, Empty, 25000, 35}},
        {8, {"Planet_09.png", "PlanetName_09.png", "condition_07.png", Empty, Empty, Empty, 45000, 40}},
    };
    // Building levels interlock with the alien table as well. Type 15 needs planet 3, open from
    // level 8, and building 4, open from level 22, and its own NeedPlayerLv is 22, the later of
    // the two.
    m_ShopData_BuildMap = {
        // key  PicName  NamePicName  ConditionPic1-4  Price  NeedPlayerLv
        {0, {"Build_001.png", "BuildName_01.png", Empty, Empty, Empty, Empty, 0, 1}},
        {1, {"Build_002.png", "BuildName_02.png", Empty, Empty, Empty, Empty, 150, 4}},
        {2, {"Build_003.png", "BuildName_03.png", Empty, Empty, Empty, Empty, 1000, 10}},
        {3, {"Build_004.png", "BuildName_04.png", Empty, Empty, Empty, Empty, 1500, 13}},
        {4, {"Build_005.png", "BuildName_05.png", Empty, Empty, Empty, Empty, 6000, 22}},
        {5, {"Build_006.png", "BuildName_06.png", Empty, Empty, Empty, Empty, 7500, 25}},
        {6, {"Build_007.png", "BuildName_07.png", Empty, Empty, Empty, Empty, 20000, 31}},
        {7, {"Build_008.png", "BuildName_08.png", Empty, Empty, Empty, Empty, 30000, 36}},
        {8, {"Build_009.png", "BuildName_09.png", Empty, Empty, Empty, Empty, 50000, 41}},
    };
}

void DataDefine::InitAlienAtlasData() {
    // One entry of the collection book, with plain numbers for the types and the description
    // pictures. It repeats facts of the alien table for display, and no code here derives one from
    // the other.
    struct AtlasRow {
        int type;
        const char* picName;
        const char* namePicName;
        bool sheetS;
        // Display data only. Whether two aliens merge is decided by the MixTypeMap entries set in
        // InitAlienData, so a changed recipe has to be edited there as well as here.
        int merge1Type;  // a recipe of 0 + 0 with empty pictures: no recipe is shown
        int merge2Type;
        const char* merge1PicName;
        const char* merge2PicName;
        // The three condition slots can hold planet, building or condition pictures. Type 3 has
        // Planet_01.png and Build_002.png, which stand for its planet 0 and building 1, because
        // the picture names count from 1 and the types from 0.
        const char* condition1PicName;
        const char* condition2PicName;
        const char* condition3PicName;
        std::array<int, 3> descriptions;  // numbers of "Description_NN.png"
        int sellValue;
        int needPlayerLv;
    };
    // The recipe pictures have to be those of the recipe types, and nothing checks it. Type 8 is
    // made from 4 and 6, so its row names Character_07.png and Character_09.png, the pictures that
    // InitAlienData gives to types 4 and 6.
    const AtlasRow rows[] = {
        // type  PicName  NamePicName  sheet  recipe  recipe pictures  Condition1-3  DescriptionPicName  SellValue
        // NeedPlayerLv
        {0, "Character_01.png", "AlienName_01.png", N, 0, 0, Empty, Empty, Empty, Empty, Empty, {1, 1, 3}, 1, 1},
        {1,
         "Character_02.png",
         "AlienName_02.png",
         N,
         0,
         0,
         Empty,
         Empty,
         "Build_001.png",
         Empty,
         Empty,
         {4, 5, 6},
         2,
         1},
        {11,
         "Character_03.png",
         "AlienName_03.png",
         N,
         0,
         0,
         Empty,
         Empty,
         "Planet_05.png",
         "condition_05.png",
         "condition_07.png",
         {7, 8, 9},
         3,
         16},
        {3,
         "Character_04.png",
         "AlienName_04.png",
         N,
         0,
         0,
         Empty,
         Empty,
         "Planet_01.png",
         "Build_002.png",
         "condition_01.png",
         {10, 11, 12},
         3,
         4},
        {2,
         "Character_05.png",
         "AlienName_05.png",
         N,
         0,
         0,
         Empty,
         Empty,
         "Planet_02.png",
         "condition_03.png",
         "condition_04.png",
         {13, 14, 15},
         3,
         2},
        {7,
         "Character_06.png",
         "AlienName_06.png",
         N,
         0,
         0,
         Empty,
         Empty,
         "Planet_04.png",
         "condition_06.png",
         Empty,
         {16, 17, 18},
         3,
         8},
        {4,
         "Character_07.png",
         "AlienName_07.png",
         N,
         0,
         0,
         Empty,
         Empty,
         "Planet_03.png",
         "condition_05.png",
         Empty,
         {19, 20, 21},
         3,
         6},
        {13,
         "Character_08.png",
         "AlienName_08.png",
         N,
         11,
         10,
         "Character_03.png",
         "Character_12.png",
         "Planet_06.png",
         "Build_002.png",
         "condition_07.png",
         {22, 23, 24},
         5,
         19},
        {6,
         "Character_09.png",
         "AlienName_09.png",
         N,
         1,
         4,
         "Character_02.png",
         "Character_07.png",
         "Planet_03.png",
         "Build_001.png",
         "condition_05.png",
         {25, 26, 27},
         3,
         7},
        {5,
         "Character_11.png",
         "AlienName_11.png",
         S,
         1,
         2,
         "Character_02.png",
         "Character_05.png",
         "Planet_02.png",
         "Build_002.png",
         "condition_04.png",
         {31, 32, 33},
         10,
         5},
        {10,
         "Character_12.png",
         "AlienName_12.png",
         S,
         7,
         5,
         "Character_06.png",
         "Character_11.png",
         "Planet_03.png",
         "Build_002.png",
         "condition_05.png",
         {34, 35, 36},
         15,
         8},
        {15,
         "Character_13.png",
         "AlienName_13.png",
         S,
         7,
         13,
         "Character_06.png",
         "Character_08.png",
         "Planet_04.png",
         "Build_005.png",
         "condition_06.png",
         {37, 38, 39},
         15,
         22},
        {8,
         "Character_15.png",
         "AlienName_15.png",
         S,
         4,
         6,
         "Character_07.png",
         "Character_09.png",
         "Planet_04.png",
         "Build_003.png",
         "condition_02.png",
         {43, 44, 45},
         10,
         10},
        {9,
         "Character_16.png",
         "AlienName_16.png",
         S,
         3,
         5,
         "Character_04.png",
         "Character_11.png",
         "Planet_01.png",
         "Build_004.png",
         "condition_01.png",
         {46, 47, 48},
         10,
         13},
        {16,
         "Character_17.png",
         "AlienName_17.png",
         S,
         9,
         12,
         "Character_16.png",
         "Character_19.png",
         "Planet_05.png",
         "Build_005.png",
         Empty,
         {49, 50, 51},
         30,
         22},
        {14,
         "Character_18.png",
         "AlienName_18.png",
         S,
         13,
         12,
         "Character_08.png",
         "Character_19.png",
         "Planet_06.png",
         "Build_001.png",
         Empty,
         {52, 53, 54},
         30,
         19},
        {12,
         "Character_19.png",
         "AlienName_19.png",
         S,
         10,
         8,
         "Character_12.png",
         "Character_15.png",
         "Planet_05.png",
         "Build_003.png",
         Empty,
         {55, 56, 57},
         25,
         16},
        {17,
         "Character_14.png",
         "AlienName_14.png",
         S,
         15,
         14,
         "Character_13.png",
         "Character_18.png",
         "Planet_03.png",
         "Build_006.png",
         "condition_05.png",
         {40, 41, 42},
         20,
         25},
        {18,
         "Character_20.png",
         "AlienName_20.png",
         S,
         14,
         16,
         "Character_18.png",
         "Character_17.png",
         "Planet_06.png",
         "Build_006.png",
         "condition_07.png",
         {58, 59, 60},
         50,
         25},
        {19, "Character_10.png", "AlienName_10.png", N, 0, 0, Empty, Empty, Empty, Empty, Empty, {28, 29, 30}, 1, 1},
        {20,
         "Character_21.png",
         "AlienName_21.png",
         N,
         1,
         11,
         "Character_02.png",
         "Character_03.png",
         "Planet_05.png",
         "Build_005.png",
         Empty,
         {61, 62, 63},
         20,
         26},
        {22,
         "Character_22.png",
         "AlienName_22.png",
         S,
         1,
         3,
         "Character_02.png",
         "Character_04.png",
         "Planet_02.png",
         "Build_004.png",
         Empty,
         {64, 65, 66},
         20,
         27},
        {23,
         "Character_23.png",
         "AlienName_23.png",
         S,
         8,
         22,
         "Character_15.png",
         "Character_22.png",
         "Planet_01.png",
         "Build_001.png",
         Empty,
         {67, 68, 69},
         20,
         28},
        {24,
         "Character_24.png",
         "AlienName_24.png",
         S,
         16,
         20,
         "Character_17.png",
         "Character_21.png",
         "Planet_05.png",
         "Build_006.png",
         Empty,
         {70, 71, 72},
         25,
         29},
        {25,
         "Character_25.png",
         "AlienName_25.png",
         S,
         1,
         6,
         "Character_02.png",
         "Character_09.png",
         "Planet_07.png",
         "Build_004.png",
         Empty,
         {73, 74, 75},
         25,
         30},
        {26,
         "Character_26.png",
         "AlienName_26.png",
         S,
         13,
         9,
         "Character_08.png",
         "Character_16.png",
         "Planet_07.png",
         "Build_007.png",
         Empty,
         {76, 77, 78},
         25,
         31},
        {27,
         "Character_27.png",
         "AlienName_27.png",
         S,
         14,
         20,
         "Character_18.png",
         "Character_21.png",
         "Planet_07.png",
         "Build_006.png",
         Empty,
         {79, 80, 81},
         25,
         32},
        {28,
         "Character_28.png",
         "AlienName_28.png",
         S,
         15,
         22,
         "Character_13.png",
         "Character_22.png",
         "Planet_01.png",
         "Build_005.png",
         Empty,
         {82, 83, 84},
         25,
         33},
        {29,
         "Character_29.png",
         "AlienName_29.png",
         S,
         18,
         24,
         "Character_20.png",
         "Character_24.png",
         "Planet_04.png",
         "Build_006.png",
         Empty,
         {85, 86, 87},
         25,
         34},
        {21,
         "Character_30.png",
         "AlienName_30.png",
         N,
         1,
         7,
         "Character_02.png",
         "Character_06.png",
         "Planet_08.png",
         "Build_001.png",
         Empty,
         {88, 89, 90},
         20,
         35},
        {30,
         "Character_31.png",
         "AlienName_31.png",
         S,
         25,
         21,
         "Character_25.png",
         "Character_30.png",
         "Planet_08.png",
         "Build_008.png",
         Empty,
         {91, 92, 93},
         20,
         36},
        {31,
         "Character_32.png",
         "AlienName_32.png",
         S,
         10,
         21,
         "Character_12.png",
         "Character_30.png",
         "Planet_08.png",
         "Build_007.png",
         Empty,
         {94, 95, 96},
         25,
         37},
        {32,
         "Character_33.png",
         "AlienName_33.png",
         S,
         8,
         25,
         "Character_15.png",
         "Character_25.png",
         "Planet_07.png",
         "Build_003.png",
         Empty,
         {97, 98, 99},
         25,
         38},
        {33,
         "Character_34.png",
         "AlienName_34.png",
         S,
         5,
         30,
         "Character_11.png",
         "Character_31.png",
         "Planet_05.png",
         "Build_002.png",
         Empty,
         {100, 101, 102},
         25,
         39},
        {34,
         "Character_35.png",
         "AlienName_35.png",
         S,
         11,
         20,
         "Character_03.png",
         "Character_21.png",
         "Planet_09.png",
         "Build_001.png",
         Empty,
         {103, 104, 105},
         25,
         40},
        {35,
         "Character_36.png",
         "AlienName_36.png",
         S,
         12,
         34,
         "Character_19.png",
         "Character_35.png",
         "Planet_09.png",
         "Build_009.png",
         Empty,
         {106, 107, 108},
         50,
         41},
        {36,
         "Character_37.png",
         "AlienName_37.png",
         S,
         18,
         27,
         "Character_20.png",
         "Character_27.png",
         "Planet_04.png",
         "Build_006.png",
         Empty,
         {109, 110, 111},
         50,
         43},
        {37,
         "Character_38.png",
         "AlienName_38.png",
         S,
         23,
         33,
         "Character_23.png",
         "Character_34.png",
         "Planet_07.png",
         "Build_009.png",
         Empty,
         {112, 113, 114},
         50,
         45},
        {38,
         "Character_39.png",
         "AlienName_39.png",
         S,
         32,
         35,
         "Character_33.png",
         "Character_36.png",
         "Planet_09.png",
         "Build_006.png",
         Empty,
         {115, 116, 117},
         50,
         47},
        {39,
         "Character_40.png",
         "AlienName_40.png",
         S,
         18,
         32,
         "Character_20.png",
         "Character_33.png",
         "Planet_06.png",
         "Build_005.png",
         Empty,
         {118, 119, 120},
         50,
         49},
    };
    for (const AtlasRow& row : rows) {
        // The fields go in by position, and their order differs from the row's: the sheet flag
        // comes second here and fourth there. Many neighbours are strings, so two swapped ones
        // would still compile. The fourth condition picture has no column in the table and is set
        // to Empty for all types.
        AddAlienAtlasData({static_cast<eAlienType>(row.type),
                           row.sheetS,
                           row.picName,
                           row.namePicName,
                           static_cast<eAlienType>(row.merge1Type),
                           static_cast<eAlienType>(row.merge2Type),
                           row.merge1PicName,
                           row.merge2PicName,
                           row.condition1PicName,
                           row.condition2PicName,
                           row.condition3PicName,
                           Empty,
                           {descriptionPicName(row.descriptions[0]), descriptionPicName(row.descriptions[1]),
                            descriptionPicName(row.descriptions[2])},
                           row.sellValue,
                           row.needPlayerLv});
    }
}

// Pages count from 1 and hold six types, except the last with four. The types 0 to 39 appear
// exactly once, so a new type has to be added to a page by hand. Pages 1 and 2 contain just the
// types drawn from sheet N and pages 3 to 7 those from sheet S, so no page mixes the two sheets.
void DataDefine::InitPageAlienMap() {
    const std::pair<int, std::vector<int>> pages[] = {
        {1, {0, 1, 2, 3, 4, 6}},       {2, {7, 11, 13, 20, 21, 19}},  {3, {5, 8, 9, 10, 12, 14}},
        {4, {15, 16, 17, 18, 22, 23}}, {5, {24, 25, 26, 27, 28, 29}}, {6, {30, 31, 32, 33, 34, 35}},
        {7, {36, 37, 38, 39}},
    };
    for (const auto& [page, types] : pages) m_PageAlienMap[page] = toEnums<eAlienType>(types);
}

// The map sorts by time, so the rows could stand in any order. GetElapsedChgTimes relies on that
// sorting when it searches from the longest time down.
void DataDefine::InitElapsedChgMap() {
    m_ElapsedChgMap = {
        // time away at least (s) -> reactions
        {30, 5}, {60, 10}, {180, 15}, {300, 30}, {600, 45}, {3600, 60}, {21600, 75}, {43200, 100}, {86400, 200},
    };
}

// There are rewards for levels 2 to 8 and 10 to 20. Level 9 and all levels above 20 have none, so
// GetLevelUpReward returns null for them and its callers have to expect that.
void DataDefine::InitLevelUpReward() {
    m_LevelUpRewardMap = {
        // level  ItemType  Num  GetType
        {2, {0, 50, 1}},  {3, {0, 100, 2}}, {4, {1, 10, 1}},  {5, {0, 50, 3}}, {6, {2, 10, 1}},  {7, {0, 50, 2}},
        {8, {5, 1, 1}},   {10, {0, 50, 1}}, {11, {0, 50, 2}}, {12, {4, 3, 1}}, {13, {0, 50, 3}}, {14, {5, 1, 1}},
        {15, {0, 50, 4}}, {16, {2, 10, 1}}, {17, {0, 50, 5}}, {18, {5, 1, 1}}, {19, {0, 50, 4}}, {20, {3, 5, 1}},
    };
}

// The map is read in both directions, from firm to text and from text to firm, so the texts must
// differ from one another. With two equal texts GetGiftCodeFirmCode would find only the first firm
// in enum order.
void DataDefine::InitGiftCodeFirmStringMap() {
    m_GiftCodeFirmStringMap = {
        {eGiftCodeFirm_MF, "MF"}, {eGiftCodeFirm_GC, "GC"}, {eGiftCodeFirm_AR, "AR"},
        {eGiftCodeFirm_TW, "TW"}, {eGiftCodeFirm_SD, "SD"}, {eGiftCodeFirm_Unknow, "Unknow"},
    };
}

// Like the other pointer getters below, it returns null for a key without a row. The object stays
// the property of DataDefine, so callers read it and do not delete it.
const AlienData* DataDefine::GetAlienData(eAlienType type) const { return lookup(m_AlienDataMap, type); }

const PlanetData* DataDefine::GetPlanetData(ePlanetType type) const { return lookup(m_PlanetDataMap, type); }

const BuildingData* DataDefine::GetBuildingData(eBuildingType type) const { return lookup(m_BuildingDataMap, type); }

const FoodData* DataDefine::GetFoodData(int foodType) const { return lookup(m_FoodDataMap, foodType); }

const EnergyData* DataDefine::GetEnergyData(int key) const { return lookup(m_EnergyDataMap, key); }

const ShopData_Food* DataDefine::GetShopData_Food(int key) const { return lookup(m_ShopData_FoodMap, key); }

// Takes the shop key as an int; for planets, and likewise for buildings, it is the number of the
// enum value, beginning with 0.
const ShopData_Planet* DataDefine::GetShopData_Planet(int key) const { return lookup(m_ShopData_PlanetMap, key); }

const ShopData_Build* DataDefine::GetShopData_Build(int key) const { return lookup(m_ShopData_BuildMap, key); }

int DataDefine::GetPlayerExpData(int playerLv) const {
    const int* exp = lookup(m_PlayerExpDataMap, playerLv);
    // Levels outside 1 to 99 have no entry and get 10000, so a caller does not have to handle a
    // missing level.
    return exp ? *exp : 10000;
}

const LevelUpReward* DataDefine::GetLevelUpReward(int playerLv) const { return lookup(m_LevelUpRewardMap, playerLv); }

std::string DataDefine::GetGiftCodeFirmString(eGiftCodeFirm firm) const {
    const std::string* code = lookup(m_GiftCodeFirmStringMap, firm);
    // A firm that is not in the map reads the same as eGiftCodeFirm_Unknow, whose own entry has
    // this text, so the result does not tell the two cases apart.
    return code ? *code : "Unknow";
}

// Searches the map by its values, comparing the whole text and its case: "MF" is found, while "mf"
// or "MF1" gives eGiftCodeFirm_Unknow.
eGiftCodeFirm DataDefine::GetGiftCodeFirmCode(const std::string& code) const {
    for (const auto& [firm, firmCode] : m_GiftCodeFirmStringMap)
        if (firmCode == code) return firm;
    return eGiftCodeFirm_Unknow;
}

const AlienAtlasData* DataDefine::GetAlienAtlasData(eAlienType type) const { return lookup(m_AlienAtlasDataMap, type); }

const std::map<eAlienType, AlienAtlasData>& DataDefine::GetAlienAtlasDataMap() const { return m_AlienAtlasDataMap; }

void DataDefine::AddAlienAtlasData(AlienAtlasData data) {
    // Copied out first, so the key does not depend on `data`, which is handed over for moving in
    // the next statement.
    eAlienType type = data.AlienType;
    // try_emplace leaves an existing entry as it is, so the first data added for a type wins and a
    // later call for that type has no effect.
    m_AlienAtlasDataMap.try_emplace(type, std::move(data));
}

const std::map<int, std::vector<eAlienType>>& DataDefine::GetPageAlienMap() const { return m_PageAlienMap; }

int DataDefine::GetGrowingUpTime(int alienLv) const {
    // Levels outside the table get a fixed 100 and not an error; the check also keeps alienLv - 1
    // within the indexes 0 to 4.
    if (alienLv < 1 || alienLv > 5) return 100;
    return m_AlienGrowingUpData.GrowingUpTime[alienLv - 1];
}

float DataDefine::GetLvScale(int alienLv) const {
    // The fallback is a neutral factor: an unknown level leaves the size as it is.
    if (alienLv < 1 || alienLv > 5) return 1.0f;
    return m_AlienGrowingUpData.LvScale[alienLv - 1];
}

int DataDefine::GetExpRate(int alienLv) const {
    if (alienLv < 1 || alienLv > 5) return 1;
    // The cast cuts off the fraction, so the stored rates 1, 1.5, 2, 2.5 and 3 come back as 1, 1,
    // 2, 2 and 3 for levels 1 to 5. The full values are available through getGrowingUpData.
    return static_cast<int>(m_AlienGrowingUpData.ExpRate[alienLv - 1]);
}

int DataDefine::GetDeadTime() const { return m_AlienGrowingUpData.DeadTime; }

// Makes a weighted draw in three steps: fetch the level's entries, drop the merge if it is not
// possible now, then pick among the rest by running totals. Dropping an entry also removes its
// weight from the total, so the remaining actions share the whole range in their old proportion.
eAlienAction DataDefine::GetRandomAlienAction(eHitType hitType, int alienLv, bool canMix) const {
    const std::vector<AlienActionRateData>* rates = lookup(m_AlienGrowingUpData.ActionRateMap, alienLv);
    // A level without entries, such as 0 or 6, grows.
    if (rates == nullptr || rates->empty()) return eAlienAction_Grow;
    // Levels 1 and 2 leave here without using up a random number. A single merge entry must not
    // take this way out, because it still has to pass the test of mixAllowed.
    if (rates->size() == 1 && rates->front().Action != eAlienAction_Mix) return rates->front().Action;

    // Kept entries with their cumulative weights; a merge needs an alien partner that can merge.
    struct Kept {
        // The sum of this weight and those kept before it. Level 3 gives 40, 60, 100 with the
        // merge and 40, 80 without it.
        int cumulativeRate;
        eAlienAction action;
    };
    // Hitting a wall rules out a merge whatever canMix says, since there is no second alien to
    // merge with.
    const bool mixAllowed = hitType != eHitType_Wall && canMix;
    std::vector<Kept> kept;
    int total = 0;
    for (const AlienActionRateData& entry : *rates) {
        // At level 4 without a merge, 20 for growing and 30 for splitting remain, so the total is
        // 50 and splitting rises from about 30 to about 60 percent.
        if (entry.Action == eAlienAction_Mix && !mixAllowed) continue;
        total += entry.Rate;
        kept.push_back({total, entry.Action});
    }
    // At level 5 without a merge only the split is left, and it is returned although its weight is
    // just 10. No random number is drawn for it.
    if (kept.size() == 1) return kept.front().action;
    // Reached when the only entries were merges and none is allowed. The total is then 0, and the
    // modulo below would divide by zero.
    if (kept.empty()) return eAlienAction_Grow;

    // "Greater than or equal": the first entry wins one value of r more than its weight, the
    // last one value fewer.
    const long r = GameRandom::draw() % total;
    // Level 3 with all three entries has the totals 40, 60 and 100, and r runs from 0 to 99: 0 to
    // 40 grows, 41 to 60 merges and 61 to 99 splits. The last entry is not compared but returned
    // after the loop, so there is a result for any r.
    for (std::size_t i = 0; i + 1 < kept.size(); ++i)
        if (kept[i].cumulativeRate >= r) return kept[i].action;
    return kept.back().action;
}

// Finds out what `self` and `partner` can become here and now, and picks one of the results if
// there are several. `mixType` is written only when the method returns true; otherwise it keeps
// the caller's value. The MixRate of the aliens plays no part in this decision.
bool DataDefine::CheckAlienCanMix(const AlienData* self, const AlienData* partner, ePlanetType planet,
                                  eBuildingType building, eAlienType& mixType, int playerLv) const {
    if (self == nullptr || partner == nullptr) return false;
    const std::vector<eAlienType>* candidates = lookup(self->MixTypeMap, partner->AlienType);
    // No entry for this partner means that the pair has no recipe, which is the normal outcome for
    // most pairs and not an error.
    if (candidates == nullptr) return false;

    std::vector<eAlienType> allowed;
    // Example with type 0 meeting type 0 at player level 8 on planet 3: the candidates are 1, 11,
    // 3, 2, 7 and 4. With building 0, types 1 and 7 pass; with building 1 only 7 does, since type
    // 1 needs building 0. Type 11 already fails on its level of 16.
    for (eAlienType candidate : *candidates) {
        const AlienData* data = GetAlienData(candidate);
        // A candidate without a row of its own is skipped like one whose level is too high, so a
        // wrong number in a recipe does not lead to a null access.
        if (data == nullptr || playerLv < data->NeedPlayerLv) continue;
        // The wildcard is searched for in the list, so it works beside other values too, and the
        // current planet itself need not be the wildcard.
        const bool planetOk = contains(data->NeedPlanetType, ePlanetType_Any) || contains(data->NeedPlanetType, planet);
        const bool buildingOk =
            contains(data->NeedBuildingType, eBuildingType_Any) || contains(data->NeedBuildingType, building);
        if (planetOk && buildingOk) allowed.push_back(candidate);
    }
    if (allowed.empty()) return false;
    // A single result is taken without a draw. With several, the remainder is an index into
    // `allowed`, so they have about equal chances: for {1, 7} an even number gives 1 and an odd
    // one gives 7.
    mixType = allowed.size() == 1
                  ? allowed.front()
                  : allowed[static_cast<std::size_t>(GameRandom::draw() % static_cast<long>(allowed.size()))];
    return true;
}

// Picks from the split list of the type, not from its merge recipes. For type 5 the list is {0,
// 5}, so index 0 gives type 0 and index 1 gives type 5.
eAlienType DataDefine::GetRandomAlienSynthesisType(eAlienType type) const {
    const AlienData* data = GetAlienData(type);
    // Covers an unknown type and one whose list is empty, such as type 19. Without this test the
    // modulo below would divide by zero for the empty list; type 0 is the fallback.
    if (data == nullptr || data->CanSplitType.empty()) {
        engine::log("In GetRandomAlienSynthesisType data error plz check it, data->CanSplitType.size() is 0");
        return eAlienType_0;
    }
    const long index = GameRandom::draw() % static_cast<long>(data->CanSplitType.size());
    return data->CanSplitType[static_cast<std::size_t>(index)];
}

// Looks for the longest listed time that has been reached, so it walks the sorted map from the
// end. For 200 seconds the entries from 86400 down to 300 are too long and 180 fits, which gives
// 15. Anything from 86400 seconds on gives 200.
int DataDefine::GetElapsedChgTimes(int seconds) const {
    for (auto it = m_ElapsedChgMap.rbegin(); it != m_ElapsedChgMap.rend(); ++it)
        if (it->first <= seconds) return it->second;
    // Less than 30 seconds, or a negative time, reaches no entry and brings no reactions.
    return 0;
}
