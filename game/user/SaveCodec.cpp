/*
 * Turns the player's data into one JSON object and loads such an object back into a UserDataMgr.
 * Write puts single values first and then one array per collection, where each entry is a small
 * object. Read goes through the same member names, limits the numbers that have a fixed range, and
 * passes array entries through a shared filter before storing them. It works on the object it is
 * given: single values are replaced one at a time, while collections are emptied and rebuilt.
 * Member names have to stay the same in both functions.
 */
#include "game/user/SaveCodec.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/JsonFields.h"
#include "engine/base/Log.h"
#include "game/user/JsonNumber.h"
#include "game/user/UserDataMgr.h"

namespace {

using Value = rapidjson::Value;
using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

constexpr int kSignInCycleDays = 7;
constexpr int kMaxAlienLv = 5;

// The ranges of values that name something in the rules tables.
constexpr int kAlienTypeCount = 40;
// Read accepts 0 to count - 1, while Write checks no limit. A planet or building added to the
// rules needs its count raised here too, or it is saved and then ignored at the next load.
constexpr int kPlanetCount = 9;
constexpr int kBuildingCount = 9;
constexpr int kFirstFoodIndex = 1;
constexpr int kLastFoodIndex = 6;
constexpr int kGiftCodeFirmCount = 6;

constexpr const char* kContext = "userData";

// An array member of objects, one per entry of `entries`, each written by `write(entry)`.
template <typename Entries, typename Write>
void WriteEntries(JsonWriter& writer, const char* name, const Entries& entries, Write write) {
    // An empty collection still writes its name with an empty array. The callback must write
    // complete key and value pairs only, since the enclosing object is opened and closed here.
    writer.Key(name);
    writer.StartArray();
    for (const auto& entry : entries) {
        writer.StartObject();
        write(entry);
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteInt(JsonWriter& writer, const char* key, int value) {
    writer.Key(key);
    writer.Int(value);
}

void WriteUint(JsonWriter& writer, const char* key, unsigned value) {
    writer.Key(key);
    writer.Uint(value);
}

void WriteBool(JsonWriter& writer, const char* key, bool value) {
    writer.Key(key);
    writer.Bool(value);
}

// `value` kept within [low, high], with a log line naming the member when it was outside.
int ClampLoaded(const char* name, int value, int low, int high) {
    // std::clamp needs low <= high. A PlayerLv of 0 with the range 1 to INT_MAX is logged and
    // returned as 1.
    int kept = std::clamp(value, low, high);
    if (kept != value) engine::log("userData: %s %d out of range, kept at %d", name, value, kept);
    return kept;
}

// A member of an array entry; missing, or not a number, reads as 0.
int EntryInt(const Value& entry, const char* name) {
    int out = 0;
    // FindMember may only be called on a JSON object, which ReadEntries checks before it asks for
    // the key or calls a reader.
    auto member = entry.FindMember(name);
    // The end test has to come first, because a missing member gives an iterator that must not be
    // dereferenced.
    if (member == entry.MemberEnd() || !engine::JsonFields::toSaturated(member->value, out)) return 0;
    return out;
}

// A number member of an array entry, kept within the float range; missing, or not a number,
// reads as 0.
float EntryFloat(const Value& entry, const char* name) {
    float out = 0.0f;
    auto member = entry.FindMember(name);
    if (member == entry.MemberEnd() || !engine::JsonFields::toSaturated(member->value, out)) return 0.0f;
    return out;
}

// Hands every object of the array member `name` whose integer member `keyName` lies in
// [first, last] to `read(entry, key)`; other entries are counted and logged as ignored.
template <typename Read>
void ReadEntries(const engine::JsonFields& fields, const char* name, const char* keyName, int first, int last,
                 Read read) {
    const Value* array = fields.getArray(name);
    if (array == nullptr) return;
    int ignored = 0;
    for (const Value& entry : array->GetArray()) {
        // An entry that is not an object gets a key just below the range, -1 for planets or 0 for
        // food, so the test below rejects it without a lookup.
        int key = entry.IsObject() ? EntryInt(entry, keyName) : first - 1;
        if (key < first || key > last) {
            ++ignored;
            continue;
        }
        // The key has passed the range test by now, so the callbacks can cast it to their enum
        // without another check.
        read(entry, key);
    }
    if (ignored > 0) engine::log("userData: ignored %d unreadable entries of %s", ignored, name);
}

}  // namespace

std::string SaveCodec::Write(const UserDataMgr& user) {
    // The writer keeps a reference to this buffer, so the buffer is declared first and outlives
    // it.
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    WriteInt(writer, "Coin", user.getCoin());
    WriteInt(writer, "DailySignInCount", user.m_DailySignInCount);
    WriteUint(writer, "LastGetSignInRewardTime", user.m_LastGetSignInRewardTime);
    WriteUint(writer, "LastPlayTime", user.m_LastPlayTime);
    WriteInt(writer, "PlayTimesInOneDay", user.m_PlayTimesInOneDay);
    WriteInt(writer, "PayTimes", user.m_PayTimes);
    WriteUint(writer, "EnergyStartTime", user.m_EnergyStartTime);
    WriteUint(writer, "EnergyLengthOfTime", user.m_EnergyLengthOfTime);
    WriteUint(writer, "RecordTime", user.m_RecordTime);
    WriteInt(writer, "UsingBuilding", user.m_UsingBuilding);
    WriteInt(writer, "UsingPlanet", user.m_UsingPlanet);
    WriteInt(writer, "PlayerLv", user.getPlayerLv());
    WriteInt(writer, "PlayerExp", user.getPlayerExp());
    WriteBool(writer, "Notice", user.m_Notice);
    WriteBool(writer, "AlreadyNewPlayerTech", user.m_AlreadyNewPlayerTech);
    WriteBool(writer, "AlreadyGetAlienTech", user.m_AlreadyGetAlienTech);

    WriteEntries(writer, "GiftCodeRewardGetData", user.m_GiftCodeRewardGetData,
                 [&](eGiftCodeFirm firm) { WriteInt(writer, "GiftCodeFirm", firm); });
    WriteEntries(writer, "OwnBuilding", user.m_BuildingData,
                 [&](eBuildingType building) { WriteInt(writer, "BuildingType", building); });
    WriteEntries(writer, "OwnPlanet", user.m_PlanetData,
                 [&](ePlanetType planet) { WriteInt(writer, "PlanetType", planet); });
    WriteEntries(writer, "OwnAlienAtlas", user.m_AlienAtlasData, [&](const auto& entry) {
        // Read looks the member up under this same spelling; changing it on one side only would
        // lose the type of every saved alien.
        WriteInt(writer, "AlienTpye", entry.first);
        WriteInt(writer, "OwnAlienAtlasGetNum", entry.second);
    });
    // Flattens the lists per type into one row per alien: two aliens of type 3 and one of type 5
    // give three rows, each repeating its type. The pointers refer into user, which must not
    // change until the rows are written.
    std::vector<std::pair<eAlienType, const TheFieldAlienData*>> fieldAliens;
    for (const auto& [type, aliens] : user.m_TheFieldAlienData)
        for (const TheFieldAlienData& alien : aliens) fieldAliens.emplace_back(type, &alien);
    WriteEntries(writer, "TheFieldAlienData", fieldAliens, [&](const auto& entry) {
        const TheFieldAlienData& alien = *entry.second;
        WriteInt(writer, "AlienTpye", entry.first);
        WriteInt(writer, "HaveNutrientTime", alien.HaveNutrientTime);
        WriteInt(writer, "NotHaveNutrientTime", alien.NotHaveNutrientTime);
        WriteInt(writer, "AlienLv", alien.AlienLv);
        // Positions keep six significant digits, so 1234.567 is stored as 1234.57 and comes back
        // slightly rounded.
        writer.Key("AlienPosX");
        WriteShortNumber(writer, alien.AlienPos.x);
        writer.Key("AlienPosY");
        WriteShortNumber(writer, alien.AlienPos.y);
    });
    WriteEntries(writer, "FoodDataMap", user.m_FoodDataMap, [&](const auto& entry) {
        WriteInt(writer, "FoodIndex", entry.first);
        WriteInt(writer, "FoodNum", entry.second);
    });
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void SaveCodec::Read(const Value& document, UserDataMgr& user) {
    const engine::JsonFields fields(document, kContext);

    // Shared by the reads below. It is used only when the read reports success, so a value left
    // from an earlier member never reaches another field.
    int number = 0;
    // Counts cannot be negative: a stored -5 is logged and loaded as 0.
    if (fields.readSaturated("Coin", number)) user.setCoin(ClampLoaded("Coin", number, 0, INT_MAX));
    if (fields.readSaturated("DailySignInCount", number))
        user.m_DailySignInCount = ClampLoaded("DailySignInCount", number, 0, kSignInCycleDays);
    // The time members go straight into their fields, with no range check of their own here.
    fields.readSaturated("LastGetSignInRewardTime", user.m_LastGetSignInRewardTime);
    fields.readSaturated("LastPlayTime", user.m_LastPlayTime);
    if (fields.readSaturated("PlayTimesInOneDay", number))
        user.m_PlayTimesInOneDay = ClampLoaded("PlayTimesInOneDay", number, 0, INT_MAX);
    if (fields.readSaturated("PayTimes", number)) user.m_PayTimes = ClampLoaded("PayTimes", number, 0, INT_MAX);
    fields.readSaturated("EnergyStartTime", user.m_EnergyStartTime);
    fields.readSaturated("EnergyLengthOfTime", user.m_EnergyLengthOfTime);
    fields.readSaturated("RecordTime", user.m_RecordTime);
    // An unknown number is dropped instead of clamped, since clamping 12 to 8 would select a
    // building the player never chose. The present selection stays.
    if (fields.readSaturated("UsingBuilding", number)) {
        if (number >= 0 && number < kBuildingCount) user.m_UsingBuilding = static_cast<eBuildingType>(number);
        else engine::log("userData: UsingBuilding %d names no building, ignored", number);
    }
    if (fields.readSaturated("UsingPlanet", number)) {
        if (number >= 0 && number < kPlanetCount) user.m_UsingPlanet = static_cast<ePlanetType>(number);
        else engine::log("userData: UsingPlanet %d names no planet, ignored", number);
    }
    // Levels start at 1 and experience at 0, hence the different lower limits.
    if (fields.readSaturated("PlayerLv", number)) user.setPlayerLv(ClampLoaded("PlayerLv", number, 1, INT_MAX));
    if (fields.readSaturated("PlayerExp", number)) user.setPlayerExp(ClampLoaded("PlayerExp", number, 0, INT_MAX));
    // The present value is handed in as the fallback for each of these flags.
    user.m_Notice = fields.getBool("Notice", user.m_Notice);
    user.m_AlreadyNewPlayerTech = fields.getBool("AlreadyNewPlayerTech", user.m_AlreadyNewPlayerTech);
    user.m_AlreadyGetAlienTech = fields.getBool("AlreadyGetAlienTech", user.m_AlreadyGetAlienTech);

    // Each collection is emptied before its array is read, so loading over existing data does not
    // mix old and new entries. If the array is missing, ReadEntries returns early and the
    // collection stays empty.
    user.m_GiftCodeRewardGetData.clear();
    ReadEntries(fields, "GiftCodeRewardGetData", "GiftCodeFirm", 0, kGiftCodeFirmCount - 1,
                [&](const Value&, int firm) { user.m_GiftCodeRewardGetData.insert(static_cast<eGiftCodeFirm>(firm)); });
    user.m_PlanetData.clear();
    ReadEntries(fields, "OwnPlanet", "PlanetType", 0, kPlanetCount - 1,
                [&](const Value&, int planet) { user.AddPlanetData(static_cast<ePlanetType>(planet)); });
    user.m_BuildingData.clear();
    ReadEntries(fields, "OwnBuilding", "BuildingType", 0, kBuildingCount - 1,
                [&](const Value&, int building) { user.AddBuildingData(static_cast<eBuildingType>(building)); });
    user.m_AlienAtlasData.clear();
    ReadEntries(fields, "OwnAlienAtlas", "AlienTpye", 0, kAlienTypeCount - 1, [&](const Value& entry, int type) {
        user.m_AlienAtlasData.emplace(
            static_cast<eAlienType>(type),
            ClampLoaded("OwnAlienAtlasGetNum", EntryInt(entry, "OwnAlienAtlasGetNum"), 0, INT_MAX));
    });
    user.m_TheFieldAlienData.clear();
    ReadEntries(fields, "TheFieldAlienData", "AlienTpye", 0, kAlienTypeCount - 1, [&](const Value& entry, int type) {
        TheFieldAlienData alien;
        alien.HaveNutrientTime = ClampLoaded("HaveNutrientTime", EntryInt(entry, "HaveNutrientTime"), 0, INT_MAX);
        alien.NotHaveNutrientTime =
            ClampLoaded("NotHaveNutrientTime", EntryInt(entry, "NotHaveNutrientTime"), 0, INT_MAX);
        // A missing level reads as 0 and so becomes 1; a stored 9 becomes 5.
        int level = EntryInt(entry, "AlienLv");
        if (level < 1 || level > kMaxAlienLv) {
            // Aliens only have levels 1 to 5; keep the alien at the nearest one.
            engine::log("userData: alien level %d out of range, kept at %d", level, std::clamp(level, 1, kMaxAlienLv));
            level = std::clamp(level, 1, kMaxAlienLv);
        }
        alien.AlienLv = level;
        alien.AlienPos.x = EntryFloat(entry, "AlienPosX");
        alien.AlienPos.y = EntryFloat(entry, "AlienPosY");
        // The first alien of a type creates its list, and later ones are appended, which restores
        // the grouping that Write flattened and the order within each type.
        user.m_TheFieldAlienData[static_cast<eAlienType>(type)].push_back(alien);
    });
    user.m_FoodDataMap.clear();
    // Food indexes run from 1 to 6, so an entry without FoodIndex reads as 0 and is ignored.
    ReadEntries(fields, "FoodDataMap", "FoodIndex", kFirstFoodIndex, kLastFoodIndex,
                [&](const Value& entry, int index) {
                    // A negative amount becomes 0 without a log line, unlike the values that go
                    // through ClampLoaded.
                    user.m_FoodDataMap.emplace(index, std::max(0, EntryInt(entry, "FoodNum")));
                });
}
