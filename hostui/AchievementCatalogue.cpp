/*
 * Builds the achievements list afresh on each call, by joining three sources in a fixed order:
 * aliens that carry an achievement id, the rows of a static table, then one entry for each
 * collection series. Texts are held as triples whose index is the interface language: 0
 * Traditional Chinese, 1 Simplified Chinese, 2 English. The alien data is read through DataDefine,
 * so it has to be loaded before entries() is called.
 */
#include "hostui/AchievementCatalogue.h"

#include <cstdio>

#include "game/data/DataDefine.h"
#include "game/host/AchievementIds.h"

namespace {

constexpr const char* kTrophy = "icon_star.png";

// A fixed achievement. Both arrays follow the same language order as AchievementEntry, since
// entries() copies them index by index. The order of the rows is the order in the list.
struct Row {
    const char* id;
    const char* names[3];
    const char* howTo[3];
};

// clang-format off
const Row kRows[] = {
    {AchievementIds::Seeding,
     {"播種", "播种", "First seed"},
     {"在空的星球上種下第一隻外星寶寶", "在空的星球上种下第一只外星宝宝", "Seed an alien onto an empty field"}},
    {AchievementIds::Click,
     {"第一筆生意", "第一笔生意", "First sale"},
     {"賣出一隻外星寶寶", "卖出一只外星宝宝", "Sell an alien"}},
    {AchievementIds::ThirtySalesInOneSellMode,
     {"大拍賣", "大拍卖", "Clearance sale"},
     {"一次出售模式中賣出 30 隻", "一次出售模式中卖出 30 只", "Sell 30 aliens in one spell of sell mode"}},
    {AchievementIds::StrokeTwentySeconds,
     {"溫柔的手", "温柔的手", "Gentle hands"},
     {"連續撫摸星球 20 秒", "连续抚摸星球 20 秒", "Stroke the field for 20 seconds in a row"}},
    {AchievementIds::OwnThreePlanets,
     {"星球旅人", "星球旅人", "Planet hopper"},
     {"擁有 3 顆星球", "拥有 3 颗星球", "Own 3 planets"}},
    {AchievementIds::OwnSixPlanets,
     {"星系之主", "星系之主", "Lord of the system"},
     {"擁有 6 顆星球", "拥有 6 颗星球", "Own 6 planets"}},
    {AchievementIds::OwnThreeBuildings,
     {"小小建築師", "小小建筑师", "Little builder"},
     {"擁有 3 棟建築", "拥有 3 栋建筑", "Own 3 buildings"}},
    {AchievementIds::OwnSixBuildings,
     {"建築大師", "建筑大师", "Master builder"},
     {"擁有 6 棟建築", "拥有 6 栋建筑", "Own 6 buildings"}},
};
// Each text must hold exactly one %d, because seriesText passes it to snprintf as the format with
// a single int.
const char* const kSeriesNames[3] = {"圖鑑第 %d 系列", "图鉴第 %d 系列", "Collection series %d"};
const char* const kSeriesHowTo[3] = {"集齊圖鑑第 %d 系列的外星寶寶", "集齐图鉴第 %d 系列的外星宝宝",
                                     "Collect every alien of series %d"};
const char* const kAlienHowTo[3] = {"第一次把這隻外星寶寶收進圖鑑", "第一次把这只外星宝宝收进图鉴",
                                    "Add this alien to your collection"};
// clang-format on

std::string seriesText(const char* format, int series) {
    // snprintf cuts longer text to 159 bytes and still ends it with a null. The limit counts
    // bytes, and a Chinese character takes three in UTF-8, so a much longer translation needs a
    // larger buffer.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, series);
    return buffer;
}

}  // namespace

std::vector<AchievementEntry> AchievementCatalogue::entries() {
    std::vector<AchievementEntry> entries;
    const DataDefine* data = DataDefine::GetInstance();
    // Covers types 0 to 39. An alien type numbered 40 or above would not be listed until this
    // bound is raised.
    for (int type = 0; type < 40; ++type) {
        const AlienData* alien = data->GetAlienData(static_cast<eAlienType>(type));
        // Types without data or without an achievement id are passed over, so the catalogue data
        // decides which aliens appear.
        if (!alien || alien->AchievementID.empty()) continue;
        // The names stay empty because an alien's name is shown as a picture. Without atlas data
        // namePicture stays empty as well.
        AchievementEntry entry{alien->AchievementID, alien->PicName, "", {"", "", ""}, {}};
        if (const AlienAtlasData* atlas = data->GetAlienAtlasData(static_cast<eAlienType>(type)))
            entry.namePicture = atlas->NamePicName;
        for (int language = 0; language < 3; ++language) entry.howTo[language] = kAlienHowTo[language];
        entries.push_back(entry);
    }
    for (const Row& row : kRows)
        entries.push_back(AchievementEntry{row.id,
                                           kTrophy,
                                           "",
                                           {row.names[0], row.names[1], row.names[2]},
                                           {row.howTo[0], row.howTo[1], row.howTo[2]}});
    // Series are numbered from 1 for the player while the id array starts at 0, so series 1 takes
    // CollectionSeries[0]. Adding an id there extends the list without a change here.
    for (int series = 1; series <= static_cast<int>(AchievementIds::CollectionSeries.size()); ++series) {
        AchievementEntry entry{AchievementIds::CollectionSeries[series - 1], kTrophy, "", {}, {}};
        for (int language = 0; language < 3; ++language) {
            entry.names[language] = seriesText(kSeriesNames[language], series);
            entry.howTo[language] = seriesText(kSeriesHowTo[language], series);
        }
        entries.push_back(entry);
    }
    return entries;
}
