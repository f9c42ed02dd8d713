#include "game/user/UserDataMgr.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <exception>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/CustomEvents.h"
#include "game/data/DataDefine.h"
#include "game/data/Saturating.h"
#include "game/host/AchievementIds.h"
#include "game/host/AndroidEventMgr.h"
#include "game/user/DamagedSaves.h"
#include "game/user/DataEncode.h"
#include "game/user/JsonNumber.h"

namespace {

// Added to coins, level and experience while they are held in memory.
constexpr std::uint32_t kMask = 0x5A3C96E1u;

constexpr long long kDaySeconds = 86400;
constexpr int kSignInCycleDays = 7;
constexpr int kMaxAlienLv = 5;

// The ranges of values that name something in the rules tables.
constexpr int kAlienTypeCount = 40;
constexpr int kPlanetCount = 9;
constexpr int kBuildingCount = 9;
constexpr int kFirstFoodIndex = 1;
constexpr int kLastFoodIndex = 6;
constexpr int kGiftCodeFirmCount = 6;

using Value = rapidjson::Value;

long long nowSeconds() { return static_cast<long long>(engine::Clock::now()); }

int saturateToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// An elapsed time that comes out negative (the clock moved backwards) counts as 0.
long long elapsedSince(long long then) { return std::max(0LL, nowSeconds() - then); }

long long localMidnight(long long t) {
    std::time_t time = static_cast<std::time_t>(t);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return t;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    std::time_t midnight = std::mktime(&local);
    return midnight == static_cast<std::time_t>(-1) ? t : static_cast<long long>(midnight);
}

// Whether at least one calendar day has begun since `lastSignIn`.
bool newDaySince(std::uint32_t lastSignIn) {
    return localMidnight(nowSeconds()) - localMidnight(lastSignIn) > kDaySeconds - 1;
}

// Numbers are read like atoi reads them but saturate at the target's range: integers, and
// fractions truncated towards zero. Anything that is not a number reads as absent.
bool readInt(const Value& value, int& out) {
    if (value.IsInt()) {
        out = value.GetInt();
    } else if (value.IsInt64()) {
        out = saturateToInt(value.GetInt64());
    } else if (value.IsUint64()) {
        out = INT_MAX;
    } else if (value.IsDouble()) {
        double d = std::trunc(value.GetDouble());
        out = d >= static_cast<double>(INT_MAX) ? INT_MAX : d <= static_cast<double>(INT_MIN) ? INT_MIN : static_cast<int>(d);
    } else {
        return false;
    }
    return true;
}

bool readUint(const Value& value, std::uint32_t& out) {
    if (value.IsUint()) {
        out = value.GetUint();
    } else if (value.IsUint64()) {
        out = UINT32_MAX;
    } else if (value.IsInt64()) {
        out = 0;  // negative: IsUint64 failed
    } else if (value.IsDouble()) {
        double d = std::trunc(value.GetDouble());
        out = d >= static_cast<double>(UINT32_MAX) ? UINT32_MAX : d <= 0.0 ? 0u : static_cast<std::uint32_t>(d);
    } else {
        return false;
    }
    return true;
}

float readFloat(const Value& value) {
    if (!value.IsNumber()) return 0.0f;
    return static_cast<float>(std::clamp(value.GetDouble(), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

const Value* findMember(const Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// A member of an array element; missing, or not a number, reads as 0.
int elementInt(const Value& element, const char* name) {
    const Value* member = findMember(element, name);
    int out = 0;
    if (member == nullptr || !readInt(*member, out)) return 0;
    return out;
}

// Reads a scalar save member through `read` when present; one log line when its type is wrong.
template <typename T, typename Read>
bool readMember(const Value& document, const char* name, T& out, Read read) {
    const Value* member = findMember(document, name);
    if (member == nullptr) return false;
    if (read(*member, out)) return true;
    engine::log("userData: member %s has an unexpected type, ignored", name);
    return false;
}

bool readBool(const Value& value, bool& out) {
    if (!value.IsBool()) return false;
    out = value.IsTrue();
    return true;
}

// The array member `name`, or null (with a log line when present but not an array).
const Value* findArray(const Value& document, const char* name) {
    const Value* member = findMember(document, name);
    if (member == nullptr) return nullptr;
    if (!member->IsArray()) {
        engine::log("userData: member %s is not an array, ignored", name);
        return nullptr;
    }
    return member;
}

// `value` kept within [low, high], with a log line naming the member when it was outside.
int clampLoaded(const char* name, int value, int low, int high) {
    int kept = std::clamp(value, low, high);
    if (kept != value) engine::log("userData: %s %d out of range, kept at %d", name, value, kept);
    return kept;
}

void logIgnored(const char* name, int count) {
    if (count > 0) engine::log("userData: ignored %d unreadable entries of %s", count, name);
}

// Hands every object of the array member `name` whose integer member `keyName` lies in
// [first, last] to `read(element, key)`; other entries are counted and logged as ignored.
template <typename Read>
void readKeyedEntries(const Value& document, const char* name, const char* keyName, int first, int last, Read read) {
    const Value* array = findArray(document, name);
    if (array == nullptr) return;
    int ignored = 0;
    for (const Value& element : array->GetArray()) {
        int key = element.IsObject() ? elementInt(element, keyName) : first - 1;
        if (key < first || key > last) {
            ++ignored;
            continue;
        }
        read(element, key);
    }
    logIgnored(name, ignored);
}

void writeKey(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* key) { writer.Key(key); }

}  // namespace

bool UserDataMgr::init() {
    SetUserNewData();
    load();
    return true;
}

// Coins never go below 0 nor wrap, whatever the host or a sale adds.
void UserDataMgr::AddCoin(int amount) { setCoin(SaturatingAdd(getCoin(), amount, 0, INT_MAX)); }
void UserDataMgr::setCoin(int coin) { m_Coin = static_cast<std::uint32_t>(coin) + kMask; }
int UserDataMgr::getCoin() const { return static_cast<int>(m_Coin - kMask); }
void UserDataMgr::AddPlayerLv(int levels) { setPlayerLv(SaturatingAdd(getPlayerLv(), levels, 1, INT_MAX)); }
void UserDataMgr::setPlayerLv(int level) { m_PlayerLv = static_cast<std::uint32_t>(level) + kMask; }
int UserDataMgr::getPlayerLv() const { return static_cast<int>(m_PlayerLv - kMask); }
void UserDataMgr::setPlayerExp(int exp) { m_PlayerExp = static_cast<std::uint32_t>(exp) + kMask; }
int UserDataMgr::getPlayerExp() const { return static_cast<int>(m_PlayerExp - kMask); }

void UserDataMgr::SetUserNewData() {
    setCoin(0);
    m_DailySignInCount = 0;
    m_LastGetSignInRewardTime = 0;
    m_LastPlayTime = 0;
    m_PayTimes = 0;
    m_EnergyStartTime = 0;
    m_EnergyLengthOfTime = 0;
    m_RecordTime = 0;
    setPlayerLv(1);
    setPlayerExp(0);
    m_UsingPlanet = ePlanetType_0;
    AddPlanetData(ePlanetType_0);
    m_UsingBuilding = eBuildingType_0;
    AddBuildingData(eBuildingType_0);
    m_FoodDataMap.emplace(1, 10);
    m_Notice = true;
    m_AlreadyNewPlayerTech = false;
    m_AlreadyGetAlienTech = false;
}

void UserDataMgr::ResetToNewPlayer() {
    m_PlanetData.clear();
    m_BuildingData.clear();
    m_AlienAtlasData.clear();
    m_TheFieldAlienData.clear();
    m_FoodDataMap.clear();
    m_GiftCodeRewardGetData.clear();
    m_PlayTimesInOneDay = 0;
    SetUserNewData();
}

void UserDataMgr::AddExp(int amount) {
    setPlayerExp(SaturatingAdd(getPlayerExp(), amount, 0, INT_MAX));
    int need = DataDefine::GetInstance()->GetPlayerExpData(getPlayerLv());
    if (getPlayerExp() < need) return;
    AddPlayerLv(1);
    setPlayerExp(SaturatingAdd(getPlayerExp(), -need, 0, INT_MAX));

    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("id");
    writer.String(AchievementIds::PlayerLevelLeaderboard);
    writer.Key("score");
    writer.Int(getPlayerLv());
    writer.EndObject();
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_SubmitScore, buffer.GetString());
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::LevelUp, nullptr);
}

bool UserDataMgr::CheckSignInReward(int day) const {
    if (day == 1 && m_DailySignInCount == 0) return true;
    if (day - m_DailySignInCount == 1 || (day == 1 && m_DailySignInCount == kSignInCycleDays)) {
        return newDaySince(m_LastGetSignInRewardTime);
    }
    return false;
}

void UserDataMgr::GetSignInReward(int day) {
    m_DailySignInCount = day;
    m_LastGetSignInRewardTime = static_cast<std::uint32_t>(localMidnight(nowSeconds()));
    save();
}

long long UserDataMgr::EnergyRemaining() const {
    long long remaining = static_cast<long long>(m_EnergyStartTime) + m_EnergyLengthOfTime - nowSeconds();
    return std::min(remaining, static_cast<long long>(m_EnergyLengthOfTime));
}

int UserDataMgr::GetEnergyRemainingTime() const {
    if (m_EnergyStartTime == 0 || m_EnergyLengthOfTime == 0) return 0;
    return saturateToInt(EnergyRemaining());
}

void UserDataMgr::SettleEnergyClock() {
    long long now = nowSeconds();
    if (m_EnergyStartTime == 0 || m_EnergyStartTime <= now) return;
    engine::log("userData: the clock reads before the energy period began; its count starts again from now");
    m_EnergyStartTime = static_cast<std::uint32_t>(std::max(0LL, now));
}

void UserDataMgr::GetEnergyElapsedTime(bool& running, int& seconds) const {
    running = false;
    seconds = 0;
    if (m_EnergyStartTime == 0) return;
    long long remaining = EnergyRemaining();
    if (remaining > 0) {
        running = true;
        seconds = saturateToInt(elapsedSince(m_RecordTime));
    } else {
        seconds = saturateToInt(-remaining);
    }
}

int UserDataMgr::GetShutDownElapsedTime() const {
    if (m_RecordTime == 0) return 0;
    return saturateToInt(elapsedSince(m_RecordTime));
}

void UserDataMgr::AddPlanetData(ePlanetType planet) {
    if (!PossessPlanet(planet)) m_PlanetData.push_back(planet);
}

bool UserDataMgr::PossessPlanet(ePlanetType planet) const {
    return std::find(m_PlanetData.begin(), m_PlanetData.end(), planet) != m_PlanetData.end();
}

void UserDataMgr::AddBuildingData(eBuildingType building) {
    if (!PossessBuilding(building)) m_BuildingData.push_back(building);
}

bool UserDataMgr::PossessBuilding(eBuildingType building) const {
    return std::find(m_BuildingData.begin(), m_BuildingData.end(), building) != m_BuildingData.end();
}

void UserDataMgr::AddAlienAtlas(eAlienType type) { m_AlienAtlasData.emplace(type, 0); }

void UserDataMgr::AddAlienAtlasNum(eAlienType type, int count) {
    if (count < 0) return;
    auto [entry, inserted] = m_AlienAtlasData.emplace(type, count);
    if (!inserted) entry->second = SaturatingAdd(entry->second, count);
}

bool UserDataMgr::PossessAlien(eAlienType type) const { return m_AlienAtlasData.count(type) != 0; }

int UserDataMgr::GetAlienGetNum(eAlienType type) const {
    auto found = m_AlienAtlasData.find(type);
    return found == m_AlienAtlasData.end() ? 0 : found->second;
}

void UserDataMgr::SetTheFieldAlien(std::map<eAlienType, std::vector<TheFieldAlienData>> aliens) {
    m_TheFieldAlienData = std::move(aliens);
}

void UserDataMgr::AddFoodNum(int foodIndex, int delta) {
    auto found = m_FoodDataMap.find(foodIndex);
    if (found == m_FoodDataMap.end()) {
        if (delta >= 1) m_FoodDataMap.emplace(foodIndex, delta);
        return;
    }
    found->second = saturateToInt(std::max(0LL, static_cast<long long>(found->second) + delta));
}

int UserDataMgr::GetFoodNum(int foodIndex) const {
    auto found = m_FoodDataMap.find(foodIndex);
    return found == m_FoodDataMap.end() ? 0 : found->second;
}

bool UserDataMgr::CheckGiftCodeAlreadyGet(eGiftCodeFirm firm) const { return m_GiftCodeRewardGetData.count(firm) != 0; }

void UserDataMgr::SetGiftCodeAlreadyGet(eGiftCodeFirm firm) { m_GiftCodeRewardGetData.insert(firm); }

std::string UserDataMgr::GetSaveFilePath() { return engine::FileUtils::getInstance().getWritablePath() + "_0"; }

void UserDataMgr::save() {
    SettleEnergyClock();
    std::uint32_t now = static_cast<std::uint32_t>(nowSeconds());
    m_RecordTime = now;
    if (GetEnergyRemainingTime() < 1) {
        m_EnergyLengthOfTime = 0;
        m_EnergyStartTime = now;
    }

    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writeKey(writer, "Coin");
    writer.Int(getCoin());
    writeKey(writer, "DailySignInCount");
    writer.Int(m_DailySignInCount);
    writeKey(writer, "LastGetSignInRewardTime");
    writer.Uint(m_LastGetSignInRewardTime);
    writeKey(writer, "LastPlayTime");
    writer.Uint(m_LastPlayTime);
    writeKey(writer, "PlayTimesInOneDay");
    writer.Int(m_PlayTimesInOneDay);
    writeKey(writer, "PayTimes");
    writer.Int(m_PayTimes);
    writeKey(writer, "EnergyStartTime");
    writer.Uint(m_EnergyStartTime);
    writeKey(writer, "EnergyLengthOfTime");
    writer.Uint(m_EnergyLengthOfTime);
    writeKey(writer, "RecordTime");
    writer.Uint(m_RecordTime);
    writeKey(writer, "UsingBuilding");
    writer.Int(m_UsingBuilding);
    writeKey(writer, "UsingPlanet");
    writer.Int(m_UsingPlanet);
    writeKey(writer, "PlayerLv");
    writer.Int(getPlayerLv());
    writeKey(writer, "PlayerExp");
    writer.Int(getPlayerExp());
    writeKey(writer, "Notice");
    writer.Bool(m_Notice);
    writeKey(writer, "AlreadyNewPlayerTech");
    writer.Bool(m_AlreadyNewPlayerTech);
    writeKey(writer, "AlreadyGetAlienTech");
    writer.Bool(m_AlreadyGetAlienTech);
    WriteGiftCodeData(writer);
    WriteBuildingData(writer);
    WritePlanetData(writer);
    WriteAlienAtlasData(writer);
    WriteTheFieldAlienData(writer);
    WriteFoodData(writer);
    writer.EndObject();

    if (m_SaveUnreadable) {
        engine::log("userData: the save file could not be read at start; it is kept and not saved over");
        return;
    }
    std::string text = DataEncode::GetInstance()->GetEncodeData(std::string(buffer.GetString(), buffer.GetSize()));
    // A failed write is logged by FileUtils and leaves the previous save untouched.
    engine::FileUtils::getInstance().writeFileAtomically(GetSaveFilePath(), text);
}

void UserDataMgr::WriteGiftCodeData(JsonWriter& writer) const {
    writer.Key("GiftCodeRewardGetData");
    writer.StartArray();
    for (eGiftCodeFirm firm : m_GiftCodeRewardGetData) {
        writer.StartObject();
        writer.Key("GiftCodeFirm");
        writer.Int(firm);
        writer.EndObject();
    }
    writer.EndArray();
}

void UserDataMgr::WriteBuildingData(JsonWriter& writer) const {
    writer.Key("OwnBuilding");
    writer.StartArray();
    for (eBuildingType building : m_BuildingData) {
        writer.StartObject();
        writer.Key("BuildingType");
        writer.Int(building);
        writer.EndObject();
    }
    writer.EndArray();
}

void UserDataMgr::WritePlanetData(JsonWriter& writer) const {
    writer.Key("OwnPlanet");
    writer.StartArray();
    for (ePlanetType planet : m_PlanetData) {
        writer.StartObject();
        writer.Key("PlanetType");
        writer.Int(planet);
        writer.EndObject();
    }
    writer.EndArray();
}

void UserDataMgr::WriteAlienAtlasData(JsonWriter& writer) const {
    writer.Key("OwnAlienAtlas");
    writer.StartArray();
    for (const auto& [type, count] : m_AlienAtlasData) {
        writer.StartObject();
        writer.Key("AlienTpye");
        writer.Int(type);
        writer.Key("OwnAlienAtlasGetNum");
        writer.Int(count);
        writer.EndObject();
    }
    writer.EndArray();
}

void UserDataMgr::WriteTheFieldAlienData(JsonWriter& writer) const {
    writer.Key("TheFieldAlienData");
    writer.StartArray();
    for (const auto& [type, aliens] : m_TheFieldAlienData) {
        for (const TheFieldAlienData& alien : aliens) {
            writer.StartObject();
            writer.Key("AlienTpye");
            writer.Int(type);
            writer.Key("HaveNutrientTime");
            writer.Int(alien.HaveNutrientTime);
            writer.Key("NotHaveNutrientTime");
            writer.Int(alien.NotHaveNutrientTime);
            writer.Key("AlienLv");
            writer.Int(alien.AlienLv);
            writer.Key("AlienPosX");
            WriteShortNumber(writer, alien.AlienPos.x);
            writer.Key("AlienPosY");
            WriteShortNumber(writer, alien.AlienPos.y);
            writer.EndObject();
        }
    }
    writer.EndArray();
}

void UserDataMgr::WriteFoodData(JsonWriter& writer) const {
    writer.Key("FoodDataMap");
    writer.StartArray();
    for (const auto& [index, count] : m_FoodDataMap) {
        writer.StartObject();
        writer.Key("FoodIndex");
        writer.Int(index);
        writer.Key("FoodNum");
        writer.Int(count);
        writer.EndObject();
    }
    writer.EndArray();
}

void UserDataMgr::load() {
    SetUserNewData();

    m_SaveUnreadable = false;
    std::string path = GetSaveFilePath();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.removeStaleTemporaries(path);
    std::string file, problem;
    switch (files.readFile(path, file, &problem)) {
        case engine::FileUtils::ReadStatus::Missing:
            return;  // a new player
        case engine::FileUtils::ReadStatus::Failed:
            // Not damaged, only out of reach (permissions, an I/O error): the progress in it must
            // survive this run, so the run plays as a new player and never writes over it.
            m_SaveUnreadable = true;
            engine::log("userData: cannot read the save file %s (%s); it is kept as it is and this run will not save",
                        path.c_str(), problem.c_str());
            return;
        case engine::FileUtils::ReadStatus::Ok:
            break;
    }
    // The save is one line; when there are several, the last one counts.
    std::size_t lastBreak = file.rfind('\n');
    std::string line = lastBreak == std::string::npos ? file : file.substr(lastBreak + 1);

    auto keepBadFile = [&] {
        std::string badPath = DamagedSaves::keep(path, file);
        if (!badPath.empty()) engine::log("userData: kept the unreadable save file as %s", badPath.c_str());
    };

    if (line.empty()) {
        if (!file.empty()) {
            engine::log("userData: the save file's last line is empty, starting as a new player");
            keepBadFile();
        }
        return;
    }

    bool failed = false;
    try {
        std::string text = DataEncode::GetInstance()->GetDecodeData(line);
        rapidjson::Document document;
        // The iterative parser keeps deeply nested input off the call stack.
        document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
        if (document.HasParseError() || !document.IsObject()) {
            failed = true;
        } else {
            ReadDocument(document);
        }
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) {
        engine::log("userData load error");
        keepBadFile();
        ResetToNewPlayer();
    }
}

void UserDataMgr::ReadDocument(const Value& document) {
    ReadScalars(document);
    ReadGiftCodeData(document);
    ReadPlanetData(document);
    ReadBuildingData(document);
    ReadAlienAtlasData(document);
    ReadTheFieldAlienData(document);
    ReadFoodData(document);
    if (m_DailySignInCount == kSignInCycleDays && newDaySince(m_LastGetSignInRewardTime)) m_DailySignInCount = 0;
    SettleEnergyClock();
}

void UserDataMgr::ReadScalars(const Value& document) {
    int number = 0;
    if (readMember(document, "Coin", number, readInt)) setCoin(clampLoaded("Coin", number, 0, INT_MAX));
    if (readMember(document, "DailySignInCount", number, readInt))
        m_DailySignInCount = clampLoaded("DailySignInCount", number, 0, kSignInCycleDays);
    readMember(document, "LastGetSignInRewardTime", m_LastGetSignInRewardTime, readUint);
    readMember(document, "LastPlayTime", m_LastPlayTime, readUint);
    if (elapsedSince(m_LastPlayTime) > kDaySeconds) {
        m_LastPlayTime = 0;
        m_PlayTimesInOneDay = 0;
    } else {
        if (readMember(document, "PlayTimesInOneDay", number, readInt))
            m_PlayTimesInOneDay = clampLoaded("PlayTimesInOneDay", number, 0, INT_MAX);
    }
    if (readMember(document, "PayTimes", number, readInt)) m_PayTimes = clampLoaded("PayTimes", number, 0, INT_MAX);
    readMember(document, "EnergyStartTime", m_EnergyStartTime, readUint);
    readMember(document, "EnergyLengthOfTime", m_EnergyLengthOfTime, readUint);
    readMember(document, "RecordTime", m_RecordTime, readUint);
    if (readMember(document, "UsingBuilding", number, readInt)) {
        if (number >= 0 && number < kBuildingCount) {
            m_UsingBuilding = static_cast<eBuildingType>(number);
        } else {
            engine::log("userData: UsingBuilding %d names no building, ignored", number);
        }
    }
    if (readMember(document, "UsingPlanet", number, readInt)) {
        if (number >= 0 && number < kPlanetCount) {
            m_UsingPlanet = static_cast<ePlanetType>(number);
        } else {
            engine::log("userData: UsingPlanet %d names no planet, ignored", number);
        }
    }
    if (readMember(document, "PlayerLv", number, readInt)) setPlayerLv(clampLoaded("PlayerLv", number, 1, INT_MAX));
    if (readMember(document, "PlayerExp", number, readInt)) setPlayerExp(clampLoaded("PlayerExp", number, 0, INT_MAX));
    readMember(document, "Notice", m_Notice, readBool);
    readMember(document, "AlreadyNewPlayerTech", m_AlreadyNewPlayerTech, readBool);
    readMember(document, "AlreadyGetAlienTech", m_AlreadyGetAlienTech, readBool);
}

void UserDataMgr::ReadGiftCodeData(const Value& document) {
    m_GiftCodeRewardGetData.clear();
    readKeyedEntries(document, "GiftCodeRewardGetData", "GiftCodeFirm", 0, kGiftCodeFirmCount - 1,
                     [this](const Value&, int firm) { m_GiftCodeRewardGetData.insert(static_cast<eGiftCodeFirm>(firm)); });
}

void UserDataMgr::ReadPlanetData(const Value& document) {
    m_PlanetData.clear();
    readKeyedEntries(document, "OwnPlanet", "PlanetType", 0, kPlanetCount - 1,
                     [this](const Value&, int planet) { AddPlanetData(static_cast<ePlanetType>(planet)); });
}

void UserDataMgr::ReadBuildingData(const Value& document) {
    m_BuildingData.clear();
    readKeyedEntries(document, "OwnBuilding", "BuildingType", 0, kBuildingCount - 1,
                     [this](const Value&, int building) { AddBuildingData(static_cast<eBuildingType>(building)); });
}

void UserDataMgr::ReadAlienAtlasData(const Value& document) {
    m_AlienAtlasData.clear();
    readKeyedEntries(document, "OwnAlienAtlas", "AlienTpye", 0, kAlienTypeCount - 1, [this](const Value& element, int type) {
        m_AlienAtlasData.emplace(static_cast<eAlienType>(type),
                                 clampLoaded("OwnAlienAtlasGetNum", elementInt(element, "OwnAlienAtlasGetNum"), 0, INT_MAX));
    });
}

void UserDataMgr::ReadTheFieldAlienData(const Value& document) {
    m_TheFieldAlienData.clear();
    readKeyedEntries(document, "TheFieldAlienData", "AlienTpye", 0, kAlienTypeCount - 1, [this](const Value& element, int type) {
        TheFieldAlienData alien;
        alien.HaveNutrientTime = clampLoaded("HaveNutrientTime", elementInt(element, "HaveNutrientTime"), 0, INT_MAX);
        alien.NotHaveNutrientTime =
            clampLoaded("NotHaveNutrientTime", elementInt(element, "NotHaveNutrientTime"), 0, INT_MAX);
        int level = elementInt(element, "AlienLv");
        if (level < 1 || level > kMaxAlienLv) {
            // Aliens only have levels 1 to 5; keep the alien at the nearest one.
            engine::log("userData: alien level %d out of range, kept at %d", level, std::clamp(level, 1, kMaxAlienLv));
            level = std::clamp(level, 1, kMaxAlienLv);
        }
        alien.AlienLv = level;
        const Value* x = findMember(element, "AlienPosX");
        const Value* y = findMember(element, "AlienPosY");
        alien.AlienPos.x = x ? readFloat(*x) : 0.0f;
        alien.AlienPos.y = y ? readFloat(*y) : 0.0f;
        m_TheFieldAlienData[static_cast<eAlienType>(type)].push_back(alien);
    });
}

void UserDataMgr::ReadFoodData(const Value& document) {
    m_FoodDataMap.clear();
    readKeyedEntries(document, "FoodDataMap", "FoodIndex", kFirstFoodIndex, kLastFoodIndex, [this](const Value& element, int index) {
        m_FoodDataMap.emplace(index, std::max(0, elementInt(element, "FoodNum")));
    });
}
