/*
 * Keeps the player's state in memory and moves it to and from one save file. At start the
 * new-player values go in first, then load() decodes the file, parses it and lets SaveCodec write
 * over them, after which ReadDocument applies the rules that depend on the clock. save() goes the
 * other way: it settles the energy clock, stamps the record time, builds the JSON, encodes it and
 * hands it to SaveWriter. The energy methods share m_EnergyStartTime, m_EnergyLengthOfTime and
 * m_RecordTime, and save() changes them, so elapsed times must be read before saving.
 */
#include "game/user/UserDataMgr.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <exception>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SaveWriter.h"
#include "engine/scene/Director.h"
#include "game/app/CustomEvents.h"
#include "game/data/DataDefine.h"
#include "game/data/Saturating.h"
#include "game/host/AchievementIds.h"
#include "game/host/AndroidEventMgr.h"
#include "game/user/DamagedSaves.h"
#include "game/user/DataEncode.h"
#include "game/user/SaveCodec.h"

namespace {

// Added to coins, level and experience while they are held in memory.
constexpr std::uint32_t kMask = 0x5A3C96E1u;

constexpr long long kDaySeconds = 86400;
constexpr int kSignInCycleDays = 7;
long long nowSeconds() { return static_cast<long long>(engine::Clock::now()); }

// Clamps before narrowing, so 3000000000 becomes 2147483647 instead of some unrelated or negative
// int.
int saturateToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// An elapsed time that comes out negative (the clock moved backwards) counts as 0.
long long elapsedSince(long long then) { return std::max(0LL, nowSeconds() - then); }

// Falls back to `t` itself when the C library cannot convert the time, so callers get a usable
// number either way.
long long localMidnight(long long t) {
    std::time_t time = static_cast<std::time_t>(t);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return t;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 makes mktime work out whether daylight saving applies at midnight. Keeping the flag of
    // the time `t` would shift the result by an hour on a day when the clocks change.
    local.tm_isdst = -1;
    std::time_t midnight = std::mktime(&local);
    return midnight == static_cast<std::time_t>(-1) ? t : static_cast<long long>(midnight);
}

// Whether at least one calendar day has begun since `lastSignIn`.
bool newDaySince(std::uint32_t lastSignIn) {
    return localMidnight(nowSeconds()) - localMidnight(lastSignIn) > kDaySeconds - 1;
}

}  // namespace

// Succeeds whatever load() finds, because a missing or unusable save still leaves a playable new
// player.
bool UserDataMgr::init() {
    SetUserNewData();
    load();
    return true;
}

// Coins never go below 0 nor wrap, whatever the host or a sale adds.
void UserDataMgr::AddCoin(int amount) { setCoin(SaturatingAdd(getCoin(), amount, 0, INT_MAX)); }
// The addition wraps modulo 2^32 and getCoin's subtraction undoes it exactly, so every int
// survives the round trip: 5 is held as 0x5A3C96E6. No range is applied here; AddCoin does that.
// The field's initial raw 0 would read back as a negative number, which is why new-player values
// go through the setters.
void UserDataMgr::setCoin(int coin) { m_Coin = static_cast<std::uint32_t>(coin) + kMask; }
int UserDataMgr::getCoin() const { return static_cast<int>(m_Coin - kMask); }
// The lower bound is 1, not 0, so a negative `levels` can bring the player back to level 1 but no
// further.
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
    // emplace leaves an existing entry for food 1 alone, so the ten starting pieces are given only
    // when the map has none.
    m_FoodDataMap.emplace(1, 10);
    m_Notice = true;
    m_AlreadyNewPlayerTech = false;
    m_AlreadyGetAlienTech = false;
}

// The containers have to be emptied before SetUserNewData runs. It only adds starting entries that
// are absent, and clearing afterwards would remove the first planet, building and food again.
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

// A negative amount lowers the experience to 0 at the least and takes no level away.
void UserDataMgr::AddExp(int amount) {
    setPlayerExp(SaturatingAdd(getPlayerExp(), amount, 0, INT_MAX));
    // `need` belongs to the level before the rise and is read once, because AddPlayerLv changes
    // what getPlayerLv returns. If a level needs 100, then 90 held plus 30 gained gives 120: the
    // level goes up by one and 20 stays.
    int need = DataDefine::GetInstance()->GetPlayerExpData(getPlayerLv());
    if (getPlayerExp() < need) return;
    AddPlayerLv(1);
    setPlayerExp(SaturatingAdd(getPlayerExp(), -need, 0, INT_MAX));

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("id");
    writer.String(AchievementIds::PlayerLevelLeaderboard);
    writer.Key("score");
    writer.Int(getPlayerLv());
    writer.EndObject();
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_SubmitScore, buffer.GetString());
    // Dispatched last, so listeners that read the level or experience already see the new values.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::LevelUp, nullptr);
}

// Day 1 with a count of 0 is open at once, without looking at the clock. Otherwise `day` must
// follow the last one taken, with day 1 following day 7, and a new day must have begun. With a
// count of 3, day 4 opens after the next midnight while days 3 and 5 stay closed.
bool UserDataMgr::CheckSignInReward(int day) const {
    if (day == 1 && m_DailySignInCount == 0) return true;
    if (day - m_DailySignInCount == 1 || (day == 1 && m_DailySignInCount == kSignInCycleDays)) {
        return newDaySince(m_LastGetSignInRewardTime);
    }
    return false;
}

// Takes `day` as given, so callers ask CheckSignInReward first. The stored time is today's
// midnight, not the moment of taking.
void UserDataMgr::GetSignInReward(int day) {
    m_DailySignInCount = day;
    m_LastGetSignInRewardTime = static_cast<std::uint32_t>(localMidnight(nowSeconds()));
    save();
}

long long UserDataMgr::EnergyRemaining() const {
    // Widened to 64 bits before adding, as the sum of two 32-bit words could wrap and the result
    // may be negative. With start 1000 and length 600, the clock at 1200 gives 400 and at 1700
    // gives -100.
    long long remaining = static_cast<long long>(m_EnergyStartTime) + m_EnergyLengthOfTime - nowSeconds();
    // Matters when the clock reads before the start: at 900 the same period would give 700, and is
    // held to 600.
    return std::min(remaining, static_cast<long long>(m_EnergyLengthOfTime));
}

int UserDataMgr::GetEnergyRemainingTime() const {
    if (m_EnergyStartTime == 0 || m_EnergyLengthOfTime == 0) return 0;
    return saturateToInt(EnergyRemaining());
}

void UserDataMgr::SettleEnergyClock() {
    long long now = nowSeconds();
    // A start of 0 means no period was set and must stay 0.
    if (m_EnergyStartTime == 0 || m_EnergyStartTime <= now) return;
    engine::log("userData: the clock reads before the energy period began; its count starts again from now");
    m_EnergyStartTime = static_cast<std::uint32_t>(std::max(0LL, now));
}

void UserDataMgr::GetEnergyElapsedTime(bool& running, int& seconds) const {
    running = false;
    seconds = 0;
    if (m_EnergyStartTime == 0) return;
    long long remaining = EnergyRemaining();
    // The two branches measure from different points: a running period from the last save, an
    // ended one from its end. An end at 1600 read at 1700 gives 100.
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

// Registers the type with a count of 0. A type already present keeps its count, and PossessAlien
// is true from here on even at 0.
void UserDataMgr::AddAlienAtlas(eAlienType type) { m_AlienAtlasData.emplace(type, 0); }

void UserDataMgr::AddAlienAtlasNum(eAlienType type, int count) {
    if (count < 0) return;
    // One lookup serves both cases: a new type starts at `count`, and a known one has it added
    // with saturation.
    auto [entry, inserted] = m_AlienAtlasData.emplace(type, count);
    if (!inserted) entry->second = SaturatingAdd(entry->second, count);
}

bool UserDataMgr::PossessAlien(eAlienType type) const { return m_AlienAtlasData.count(type) != 0; }

int UserDataMgr::GetAlienGetNum(eAlienType type) const {
    auto found = m_AlienAtlasData.find(type);
    return found == m_AlienAtlasData.end() ? 0 : found->second;
}

// Replaces the whole field, so types absent from `aliens` are gone afterwards.
void UserDataMgr::SetTheFieldAlien(std::map<eAlienType, std::vector<TheFieldAlienData>> aliens) {
    m_TheFieldAlienData = std::move(aliens);
}

void UserDataMgr::AddFoodNum(int foodIndex, int delta) {
    auto found = m_FoodDataMap.find(foodIndex);
    // Taking from a food that was never held makes no entry, so the map does not fill with zeros.
    if (found == m_FoodDataMap.end()) {
        if (delta >= 1) m_FoodDataMap.emplace(foodIndex, delta);
        return;
    }
    // Added in 64 bits and then bounded at both ends: 3 with -5 gives 0, and INT_MAX with 1 stays
    // INT_MAX.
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
    // Runs before the remaining time is read below, so a start lying in the future is moved to now
    // first.
    SettleEnergyClock();
    std::uint32_t now = static_cast<std::uint32_t>(nowSeconds());
    m_RecordTime = now;
    // With no period running, the start follows each save. GetEnergyElapsedTime then reports the
    // time since that save, and the time since the period's real end is lost.
    if (GetEnergyRemainingTime() < 1) {
        m_EnergyLengthOfTime = 0;
        m_EnergyStartTime = now;
    }

    const std::string document = SaveCodec::Write(*this);

    // Checked after the times above are updated, so the state in memory moves on as in a normal
    // save and only the write is left out.
    if (m_SaveUnreadable) {
        engine::log("userData: the save file could not be read at start; it is kept and not saved over");
        return;
    }
    std::string text = DataEncode::GetInstance()->GetEncodeData(document);
    // Written off the main thread when the host asks for that; a failed write is logged by
    // FileUtils and leaves the previous save untouched.
    engine::SaveWriter::getInstance().write(GetSaveFilePath(), std::move(text));
}

void UserDataMgr::load() {
    SetUserNewData();

    // Decided afresh on each load, so a later load that can read the file allows saving again.
    m_SaveUnreadable = false;
    std::string path = GetSaveFilePath();
    engine::SaveWriter::getInstance().waitUntilWritten();  // the last save, if one is on its way
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.removeStaleTemporaries(path);
    std::string file, problem;
    switch (files.readFile(path, file, &problem)) {
        case engine::FileUtils::ReadStatus::Missing: return;  // a new player
        case engine::FileUtils::ReadStatus::Failed:
            // Not damaged, only out of reach (permissions, an I/O error): the progress in it must
            // survive this run, so the run plays as a new player and never writes over it.
            m_SaveUnreadable = true;
            engine::log("userData: cannot read the save file %s (%s); it is kept as it is and this run will not save",
                        path.c_str(), problem.c_str());
            return;
        case engine::FileUtils::ReadStatus::Ok: break;
    }
    // The save is one line; when there are several, the last one counts.
    std::size_t lastBreak = file.rfind('\n');
    // A file ending in a line break gives an empty line here and is handled as damaged below, even
    // if earlier lines hold data.
    std::string line = lastBreak == std::string::npos ? file : file.substr(lastBreak + 1);

    auto keepBadFile = [&] {
        std::string badPath = DamagedSaves::keep(path, file);
        if (!badPath.empty()) engine::log("userData: kept the unreadable save file as %s", badPath.c_str());
    };

    if (line.empty()) {
        // A file of zero bytes holds nothing to recover, so no copy is kept.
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
        // An exception may come after SaveCodec has changed part of the state, so everything is
        // put back rather than leaving a mixture.
        ResetToNewPlayer();
    }
}

void UserDataMgr::ReadDocument(const rapidjson::Value& document) {
    SaveCodec::Read(document, *this);
    // A count of plays from another day starts again.
    if (elapsedSince(m_LastPlayTime) > kDaySeconds) {
        m_LastPlayTime = 0;
        m_PlayTimesInOneDay = 0;
    }
    // Once a new day follows the seventh reward, the count returns to 0, and CheckSignInReward
    // then offers day 1 through its first test.
    if (m_DailySignInCount == kSignInCycleDays && newDaySince(m_LastGetSignInRewardTime)) m_DailySignInCount = 0;
    SettleEnergyClock();
}
