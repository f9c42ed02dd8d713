// UserDataMgr: everything the player owns and has done, and its save file. It starts as a new
// player and reads the save file ("_0" in the writable directory) over that at launch; screens
// read and change the player state only through it. Nothing is saved automatically: `save` runs
// when a caller asks.
//
// Coins, level and experience are held as the true value plus a masking constant (the masked
// word in unsigned arithmetic); callers and the save file only ever see true values. Times are
// whole clock seconds in unsigned 32-bit words.
//
// The save file is one line of scrambled compact JSON (DataEncode), replaced atomically, so a
// crash or a full disk never leaves half a save. The document itself, written and read without
// trusting it, is SaveCodec's; this class keeps the rules. A file that cannot be read as a save
// document leaves a new player, while the file itself is kept beside the save under a
// time-stamped name (DamagedSaves) so that the progress can be recovered. Temporary files that interrupted saves left
// are removed at load. Only a missing file means a new player: a save that exists but cannot be read (permissions, an
// I/O error) is left alone, the run plays as a new player and never writes over it.
//
// Coins, experience, levels and counters saturate instead of wrapping, and loaded values are
// kept within the ranges the rules allow (coins, experience and counts at least 0, the level at
// least 1, the sign-in count 0 to 7). No remaining energy time exceeds the period's length: a
// clock moved back before the period's start restarts its count from now.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "game/app/NotifierDelegate.h"
#include "game/app/Singleton.h"
#include "game/data/DataTypes.h"

class UserDataMgr final : public Singleton<UserDataMgr>, public NotifierDelegate {
    friend class Singleton<UserDataMgr>;
    friend class SaveCodec;  // the save document reads and writes the members directly

public:
    bool init() override;

    virtual void AddCoin(int amount);
    virtual void setCoin(int coin);
    virtual int getCoin() const;
    virtual int getDailySignInCount() const { return m_DailySignInCount; }
    virtual void setDailySignInCount(int count) { m_DailySignInCount = count; }
    virtual std::uint32_t getLastGetSignInRewardTime() const { return m_LastGetSignInRewardTime; }
    virtual void setLastGetSignInRewardTime(std::uint32_t time) { m_LastGetSignInRewardTime = time; }
    virtual int getPlayTimesInOneDay() const { return m_PlayTimesInOneDay; }
    virtual void setPlayTimesInOneDay(int times) { m_PlayTimesInOneDay = times; }
    virtual std::uint32_t getLastPlayTime() const { return m_LastPlayTime; }
    virtual void setLastPlayTime(std::uint32_t time) { m_LastPlayTime = time; }
    virtual int getPayTimes() const { return m_PayTimes; }
    virtual void setPayTimes(int times) { m_PayTimes = times; }
    virtual std::uint32_t getEnergyStartTime() const { return m_EnergyStartTime; }
    virtual void setEnergyStartTime(std::uint32_t time) { m_EnergyStartTime = time; }
    virtual std::uint32_t getEnergyLengthOfTime() const { return m_EnergyLengthOfTime; }
    virtual void setEnergyLengthOfTime(std::uint32_t seconds) { m_EnergyLengthOfTime = seconds; }
    virtual std::uint32_t getRecordTime() const { return m_RecordTime; }
    virtual void setRecordTime(std::uint32_t time) { m_RecordTime = time; }
    virtual bool getNotice() const { return m_Notice; }
    virtual void setNotice(bool notice) { m_Notice = notice; }
    virtual ePlanetType getUsingPlanet() const { return m_UsingPlanet; }
    virtual void setUsingPlanet(ePlanetType planet) { m_UsingPlanet = planet; }
    virtual eBuildingType getUsingBuilding() const { return m_UsingBuilding; }
    virtual void setUsingBuilding(eBuildingType building) { m_UsingBuilding = building; }
    virtual bool getAlreadyNewPlayerTech() const { return m_AlreadyNewPlayerTech; }
    virtual void setAlreadyNewPlayerTech(bool done) { m_AlreadyNewPlayerTech = done; }
    virtual bool getAlreadyGetAlienTech() const { return m_AlreadyGetAlienTech; }
    virtual void setAlreadyGetAlienTech(bool done) { m_AlreadyGetAlienTech = done; }
    virtual void AddPlayerLv(int levels);
    virtual void setPlayerLv(int level);
    virtual int getPlayerLv() const;
    virtual void setPlayerExp(int exp);
    virtual int getPlayerExp() const;

    // Puts in the new-player values; leaves the containers' other entries and the per-day
    // counter as they are.
    void SetUserNewData();
    void save();
    void load();
    // The save file: the writable directory's "_0".
    static std::string GetSaveFilePath();
    // The save file exists but could not be read at load; nothing is saved this run.
    bool getSaveUnreadable() const { return m_SaveUnreadable; }

    // Adds experience and gains at most one level per call (the surplus waits for the next
    // call); a level-up submits the new level to the leaderboard and posts "LevelUp".
    void AddExp(int amount);

    // Whether the reward of sign-in `day` may be taken now; days are counted through local
    // midnight.
    bool CheckSignInReward(int day) const;
    // Records that the reward of `day` was taken today, then saves.
    void GetSignInReward(int day);

    // Seconds left in the energy period: start + length - now, zero or negative once it ended,
    // 0 when no period was set.
    int GetEnergyRemainingTime() const;
    // A clock that now reads before the period's start (it was moved back) moves the start to
    // now, so the period never lasts longer than its length. Run before the clock is read for
    // energy by the countdown, the resume and the save.
    void SettleEnergyClock();
    // While a period runs: (true, seconds since the last save); after it ended: (false, seconds
    // since it ended); never started: (false, 0).
    void GetEnergyElapsedTime(bool& running, int& seconds) const;
    // Seconds since the last save, 0 when nothing was ever saved.
    int GetShutDownElapsedTime() const;

    void AddPlanetData(ePlanetType planet);
    bool PossessPlanet(ePlanetType planet) const;
    const std::vector<ePlanetType>& GetPlanetData() const { return m_PlanetData; }
    void AddBuildingData(eBuildingType building);
    bool PossessBuilding(eBuildingType building) const;
    const std::vector<eBuildingType>& GetBuildingData() const { return m_BuildingData; }

    void AddAlienAtlas(eAlienType type);
    // A negative count changes nothing.
    void AddAlienAtlasNum(eAlienType type, int count);
    bool PossessAlien(eAlienType type) const;
    int GetAlienGetNum(eAlienType type) const;
    const std::map<eAlienType, int>& GetAlienAtlasData() const { return m_AlienAtlasData; }

    const std::map<eAlienType, std::vector<TheFieldAlienData>>& GetTheFieldAlienData() const {
        return m_TheFieldAlienData;
    }
    void SetTheFieldAlien(std::map<eAlienType, std::vector<TheFieldAlienData>> aliens);

    // Counts never go below 0; an entry, once made, stays (also at 0).
    void AddFoodNum(int foodIndex, int delta);
    int GetFoodNum(int foodIndex) const;
    const std::map<int, int>& GetFoodDataMap() const { return m_FoodDataMap; }

    bool CheckGiftCodeAlreadyGet(eGiftCodeFirm firm) const;
    void SetGiftCodeAlreadyGet(eGiftCodeFirm firm);
    const std::set<eGiftCodeFirm>& GetGiftCodeRewardGetData() const { return m_GiftCodeRewardGetData; }

private:
    UserDataMgr() = default;
    ~UserDataMgr() = default;

    // Empties every container and puts in the new-player state.
    void ResetToNewPlayer();
    // Reads a parsed save document over the new-player state.
    void ReadDocument(const rapidjson::Value& document);
    // start + length - now, at most the length.
    long long EnergyRemaining() const;

    std::uint32_t m_Coin = 0;
    int m_DailySignInCount = 0;
    std::uint32_t m_LastGetSignInRewardTime = 0;
    int m_PlayTimesInOneDay = 0;
    std::uint32_t m_LastPlayTime = 0;
    int m_PayTimes = 0;
    std::uint32_t m_EnergyStartTime = 0;
    std::uint32_t m_EnergyLengthOfTime = 0;
    std::uint32_t m_RecordTime = 0;
    bool m_Notice = true;
    std::vector<ePlanetType> m_PlanetData;
    ePlanetType m_UsingPlanet = ePlanetType_0;
    std::vector<eBuildingType> m_BuildingData;
    eBuildingType m_UsingBuilding = eBuildingType_0;
    std::map<eAlienType, int> m_AlienAtlasData;
    std::map<eAlienType, std::vector<TheFieldAlienData>> m_TheFieldAlienData;
    std::map<int, int> m_FoodDataMap;
    std::set<eGiftCodeFirm> m_GiftCodeRewardGetData;
    bool m_AlreadyNewPlayerTech = false;
    bool m_AlreadyGetAlienTech = false;
    std::uint32_t m_PlayerLv = 0;
    std::uint32_t m_PlayerExp = 0;
    bool m_SaveUnreadable = false;
};
