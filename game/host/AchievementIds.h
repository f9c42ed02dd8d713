// AchievementIds: the achievement and leaderboard identifiers of the achievements service, by
// role. They are configuration (the service assigns them), kept here in one place; the alien
// catalogue takes its twelve first-obtained ids from this header. "seeding" and "click" are the
// two reports that carry a plain word instead of a service id.
#pragma once

#include <array>

namespace AchievementIds {

// Reports with a literal word: seeding an empty field, and every sale.
inline constexpr const char* Seeding = "seeding";
inline constexpr const char* Click = "click";

// The first time an alien of the type enters the collection.
inline constexpr const char* AlienType1 = "achievement_alien_type_1";
inline constexpr const char* AlienType5 = "achievement_alien_type_5";
inline constexpr const char* AlienType8 = "achievement_alien_type_8";
inline constexpr const char* AlienType9 = "achievement_alien_type_9";
inline constexpr const char* AlienType10 = "achievement_alien_type_10";
inline constexpr const char* AlienType12 = "achievement_alien_type_12";
inline constexpr const char* AlienType14 = "achievement_alien_type_14";
inline constexpr const char* AlienType15 = "achievement_alien_type_15";
inline constexpr const char* AlienType16 = "achievement_alien_type_16";
inline constexpr const char* AlienType17 = "achievement_alien_type_17";
inline constexpr const char* AlienType18 = "achievement_alien_type_18";
inline constexpr const char* AlienType19 = "achievement_alien_type_19_dead";

// The 30th sale in one spell of sell mode.
inline constexpr const char* ThirtySalesInOneSellMode = "achievement_thirty_sales_in_one_sell_mode";
// Twenty consecutive clock seconds of stroking the field.
inline constexpr const char* StrokeTwentySeconds = "achievement_stroke_twenty_seconds";

// Planets and buildings owned after a purchase.
inline constexpr const char* OwnThreePlanets = "achievement_own_three_planets";
inline constexpr const char* OwnSixPlanets = "achievement_own_six_planets";
inline constexpr const char* OwnThreeBuildings = "achievement_own_three_buildings";
inline constexpr const char* OwnSixBuildings = "achievement_own_six_buildings";

// A complete collection series k (1 to 7) is at index k - 1.
inline constexpr std::array<const char*, 7> CollectionSeries = {
    "achievement_collection_series_1", "achievement_collection_series_2", "achievement_collection_series_3",
    "achievement_collection_series_4", "achievement_collection_series_5", "achievement_collection_series_6",
    "achievement_collection_series_7",
};

// The leaderboard of player levels, submitted at every level-up.
inline constexpr const char* PlayerLevelLeaderboard = "leaderboard_player_level";

}  // namespace AchievementIds
