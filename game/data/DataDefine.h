// DataDefine: the game's rules data. Owns the read-only catalogues (aliens, planets, buildings,
// foods, energy options, shop rows, experience curve, level-up rewards, gift-code issuers,
// collection entries and pages, offline-time table, growth table) and the rule functions that
// read them: reaction choice, merge decision, split product, replay count and the per-level
// values.
// Promises: the constructor fills the growth table and init() fills every other table once;
// afterwards only the current language changes. Record getters return a pointer into a table,
// valid for the instance's lifetime, or null for an absent key; the other getters have a fixed
// answer for an absent key. Every random decision draws once through GameRandom::draw().
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/app/Singleton.h"
#include "game/data/DataTypes.h"

class DataDefine final : public Singleton<DataDefine> {
    friend class Singleton<DataDefine>;

public:
    bool init() override;
    virtual eLangeage getLangeage() const;
    virtual void setLangeage(eLangeage langeage);
    // A copy of the whole growth table.
    virtual AlienGrowingUpData getGrowingUpData() const;

    // Alien catalogue.
    const AlienData* GetAlienData(eAlienType type) const;

    // Economy tables.
    const PlanetData* GetPlanetData(ePlanetType type) const;
    const BuildingData* GetBuildingData(eBuildingType type) const;
    const FoodData* GetFoodData(int foodType) const;
    const EnergyData* GetEnergyData(int key) const;
    const ShopData_Food* GetShopData_Food(int key) const;
    const ShopData_Planet* GetShopData_Planet(int key) const;
    const ShopData_Build* GetShopData_Build(int key) const;
    // Experience needed at `playerLv` to reach the next level; 10000 for a level without an entry.
    int GetPlayerExpData(int playerLv) const;
    const LevelUpReward* GetLevelUpReward(int playerLv) const;
    // The issuer's code; "Unknow" for a value without an entry.
    std::string GetGiftCodeFirmString(eGiftCodeFirm firm) const;
    // The issuer whose code equals `code` exactly (first in issuer order); eGiftCodeFirm_Unknow
    // when none does.
    eGiftCodeFirm GetGiftCodeFirmCode(const std::string& code) const;

    // Collection.
    const AlienAtlasData* GetAlienAtlasData(eAlienType type) const;
    const std::map<eAlienType, AlienAtlasData>& GetAlienAtlasDataMap() const;
    // Inserts `data` under its AlienType unless that key is present; the first entry is kept.
    void AddAlienAtlasData(AlienAtlasData data);
    // Page (1 to 7) -> the types whose collection completes that page's achievement.
    const std::map<int, std::vector<eAlienType>>& GetPageAlienMap() const;

    // Per-level values of the growth table; levels outside 1 to 5 get the neutral values.
    int GetGrowingUpTime(int alienLv) const;  // 100 outside 1 to 5
    float GetLvScale(int alienLv) const;      // 1.0 outside 1 to 5
    int GetExpRate(int alienLv) const;        // the stored rate truncated; 1 outside 1 to 5
    int GetDeadTime() const;

    // The reaction of an alien of `alienLv` to a contact of kind `hitType`; `canMix` is the
    // merge answer for the pair (false without a partner).
    eAlienAction GetRandomAlienAction(eHitType hitType, int alienLv, bool canMix) const;
    // Whether `self` reacting with `partner` can merge on `planet` with `building` at `playerLv`;
    // on true `mixType` receives the merged type, otherwise it is left untouched. Only the
    // reacting alien's recipes and the candidates' conditions count.
    bool CheckAlienCanMix(const AlienData* self, const AlienData* partner, ePlanetType planet, eBuildingType building,
                          eAlienType& mixType, int playerLv) const;
    // The type of the new alien a split of `type` produces.
    eAlienType GetRandomAlienSynthesisType(eAlienType type) const;
    // How many reactions to replay for `seconds` spent away.
    int GetElapsedChgTimes(int seconds) const;

private:
    DataDefine();
    ~DataDefine() = default;

    // Run once each by init(), in init()'s order.
    void InitEnergyData();
    void InitAlienData();
    void InitPlanetData();
    void InitBuildingData();
    void InitPlayerExpData();
    void InitFoodData();
    void InitShopData();
    void InitAlienAtlasData();
    void InitPageAlienMap();
    void InitElapsedChgMap();
    void InitLevelUpReward();
    void InitGiftCodeFirmStringMap();

    eLangeage m_Langeage = eLangeage_TraditionalChinese;
    std::map<int, std::vector<eAlienType>> m_PageAlienMap;
    std::map<eGiftCodeFirm, std::string> m_GiftCodeFirmStringMap;
    std::map<int, EnergyData> m_EnergyDataMap;
    std::map<eAlienType, AlienData> m_AlienDataMap;
    std::map<ePlanetType, PlanetData> m_PlanetDataMap;
    std::map<eBuildingType, BuildingData> m_BuildingDataMap;
    std::map<int, int> m_PlayerExpDataMap;
    std::map<int, FoodData> m_FoodDataMap;
    std::map<int, ShopData_Food> m_ShopData_FoodMap;
    std::map<int, ShopData_Planet> m_ShopData_PlanetMap;
    std::map<int, ShopData_Build> m_ShopData_BuildMap;
    std::map<eAlienType, AlienAtlasData> m_AlienAtlasDataMap;
    std::map<int, LevelUpReward> m_LevelUpRewardMap;
    std::map<int, int> m_ElapsedChgMap;  // seconds away at least -> reactions to replay
    AlienGrowingUpData m_AlienGrowingUpData;
};
