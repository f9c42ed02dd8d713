/*
 * Checks how the player's state gets into the save file and back. Tests either fill the
 * UserDataMgr singleton, save and inspect the JSON, or write the file by hand; reload() then
 * yields a manager that has read it. Saving and loading both depend on the clock, so times are
 * given relative to the fixture's now_, which setNow moves. Content that cannot be understood
 * gives a new player and a copy kept aside, while a file that cannot be read at all also blocks
 * later saves.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>

#include "game/user/UserDataMgr.h"
#include "tests/support/PlayerStateFixture.h"

namespace {

class SaveFileTest : public testing_support::PlayerStateFixture {
protected:
    // A player who has done a bit of everything.
    void fillEveryField(UserDataMgr* u) {
        u->setCoin(1234);
        u->setDailySignInCount(3);
        // This time and the last play are recent, so the rules that reset daily counters at load
        // leave the values alone.
        u->setLastGetSignInRewardTime(static_cast<std::uint32_t>(midnightOf(now_)));
        u->setPlayTimesInOneDay(5);
        u->setLastPlayTime(static_cast<std::uint32_t>(now_ - 60));
        u->setPayTimes(2);
        // 100 s into a period of 3600 s: still running at the save. An ended period would be
        // cleared by save() and could not be compared afterwards.
        u->setEnergyStartTime(static_cast<std::uint32_t>(now_ - 100));
        u->setEnergyLengthOfTime(3600);
        u->setNotice(false);
        // Planet 5 comes before 2 on purpose, to show that the file keeps the order of acquisition
        // and does not sort.
        u->AddPlanetData(ePlanetType_5);
        u->AddPlanetData(ePlanetType_2);
        u->setUsingPlanet(ePlanetType_5);
        u->AddBuildingData(eBuildingType_8);
        u->setUsingBuilding(eBuildingType_8);
        u->AddAlienAtlasNum(eAlienType_0, 4);
        u->AddAlienAtlasNum(eAlienType_39, 1);
        TheFieldAlienData a;
        a.AlienLv = 2;
        a.HaveNutrientTime = 17;
        a.NotHaveNutrientTime = 3;
        a.AlienPos = engine::Vec2(100.25f, 640.0f);
        TheFieldAlienData b;
        b.AlienLv = 5;
        // The tiny y value forces the exponent form in the file.
        b.AlienPos = engine::Vec2(-3.5f, 1e-7f);
        // Type 11 is named first, yet the map orders by type, so type 2 is written first.
        u->SetTheFieldAlien({{eAlienType_11, {a, b}}, {eAlienType_2, {b}}});
        u->AddFoodNum(5, 2);
        // A new player owns 10 of food 1, so this brings it to exactly 0; the entry remains with a
        // zero count.
        u->AddFoodNum(1, -10);
        // Added in the opposite order to the file's, where the set writes MF as 0 before SD as 4.
        u->SetGiftCodeAlreadyGet(eGiftCodeFirm_SD);
        u->SetGiftCodeAlreadyGet(eGiftCodeFirm_MF);
        u->setAlreadyNewPlayerTech(true);
        u->setAlreadyGetAlienTech(true);
        u->setPlayerLv(12);
        u->setPlayerExp(33);
    }

    // A parse error is not reported here; the document then stays null, which an IsObject check
    // reveals.
    static rapidjson::Document parse(const std::string& json) {
        rapidjson::Document d;
        d.Parse(json.c_str());
        return d;
    }
};

TEST_F(SaveFileTest, NewPlayerFileHasEveryMemberInOrder) {
    UserDataMgr::GetInstance()->save();
    // The save time appears twice: as RecordTime, and as EnergyStartTime because no energy period
    // is running.
    std::string t = std::to_string(now_);
    EXPECT_EQ(savedJson(),
              R"({"Coin":0,"DailySignInCount":0,"LastGetSignInRewardTime":0,"LastPlayTime":0,"PlayTimesInOneDay":0,)"
              R"("PayTimes":0,"EnergyStartTime":)" +
                  t + R"(,"EnergyLengthOfTime":0,"RecordTime":)" + t +
                  R"(,"UsingBuilding":0,"UsingPlanet":0,"PlayerLv":1,"PlayerExp":0,"Notice":true,)"
                  R"("AlreadyNewPlayerTech":false,"AlreadyGetAlienTech":false,"GiftCodeRewardGetData":[],)"
                  R"("OwnBuilding":[{"BuildingType":0}],"OwnPlanet":[{"PlanetType":0}],"OwnAlienAtlas":[],)"
                  R"("TheFieldAlienData":[],"FoodDataMap":[{"FoodIndex":1,"FoodNum":10}]})");
    // The load reads the last line of the file, so the encoded save has to fit on one line.
    EXPECT_EQ(readFile(savePath()).find('\n'), std::string::npos);
}

TEST_F(SaveFileTest, ArraysAreWrittenInTheirOrderWithShortPositions) {
    fillEveryField(UserDataMgr::GetInstance());
    UserDataMgr::GetInstance()->save();
    rapidjson::Document d = parse(savedJson());
    ASSERT_TRUE(d.IsObject());
    // Writes a single member back as compact text, so each array can be compared without the rest
    // of the file. The member must exist, as rapidjson asserts on a missing name.
    auto text = [&](const char* member) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        d[member].Accept(writer);
        return std::string(buffer.GetString());
    };
    EXPECT_EQ(text("GiftCodeRewardGetData"), R"([{"GiftCodeFirm":0},{"GiftCodeFirm":4}])");
    EXPECT_EQ(text("OwnPlanet"), R"([{"PlanetType":0},{"PlanetType":5},{"PlanetType":2}])");
    EXPECT_EQ(text("OwnBuilding"), R"([{"BuildingType":0},{"BuildingType":8}])");
    EXPECT_EQ(text("OwnAlienAtlas"),
              R"([{"AlienTpye":0,"OwnAlienAtlasGetNum":4},{"AlienTpye":39,"OwnAlienAtlasGetNum":1}])");
    EXPECT_EQ(text("FoodDataMap"), R"([{"FoodIndex":1,"FoodNum":0},{"FoodIndex":5,"FoodNum":2}])");
    // Grouped by type ascending, list order within a type; positions as "%g" writes them.
    std::string json = savedJson();
    // Searched in the raw JSON, because rapidjson's writer would format the numbers its own way
    // and hide the "%g" form.
    EXPECT_NE(json.find(R"("TheFieldAlienData":[{"AlienTpye":2,"HaveNutrientTime":0,"NotHaveNutrientTime":0,)"
                        R"("AlienLv":5,"AlienPosX":-3.5,"AlienPosY":1e-07},{"AlienTpye":11,"HaveNutrientTime":17,)"
                        R"("NotHaveNutrientTime":3,"AlienLv":2,"AlienPosX":100.25,"AlienPosY":640},)"),
              std::string::npos)
        << json;
}

TEST_F(SaveFileTest, SaveThenLoadReproducesEveryField) {
    fillEveryField(UserDataMgr::GetInstance());
    UserDataMgr::GetInstance()->save();
    // Moves now_ on by 30 s, so the expectations below shift with it: a last play 60 s before the
    // save is now 90 s ago, and an energy start of 100 s is 130 s ago.
    setNow(now_ + 30);
    UserDataMgr* u = reload();
    EXPECT_EQ(u->getCoin(), 1234);
    EXPECT_EQ(u->getDailySignInCount(), 3);
    EXPECT_EQ(u->getLastGetSignInRewardTime(), static_cast<std::uint32_t>(midnightOf(now_)));
    EXPECT_EQ(u->getPlayTimesInOneDay(), 5);
    EXPECT_EQ(u->getLastPlayTime(), static_cast<std::uint32_t>(now_ - 90));
    EXPECT_EQ(u->getPayTimes(), 2);
    EXPECT_EQ(u->getEnergyStartTime(), static_cast<std::uint32_t>(now_ - 130));
    EXPECT_EQ(u->getEnergyLengthOfTime(), 3600u);
    EXPECT_EQ(u->getRecordTime(), static_cast<std::uint32_t>(now_ - 30));  // the save time
    EXPECT_FALSE(u->getNotice());
    EXPECT_EQ(u->GetPlanetData(), (std::vector<ePlanetType>{ePlanetType_0, ePlanetType_5, ePlanetType_2}));
    EXPECT_EQ(u->getUsingPlanet(), ePlanetType_5);
    EXPECT_EQ(u->GetBuildingData(), (std::vector<eBuildingType>{eBuildingType_0, eBuildingType_8}));
    EXPECT_EQ(u->getUsingBuilding(), eBuildingType_8);
    EXPECT_EQ(u->GetAlienAtlasData(), (std::map<eAlienType, int>{{eAlienType_0, 4}, {eAlienType_39, 1}}));
    EXPECT_EQ(u->GetFoodDataMap(), (std::map<int, int>{{1, 0}, {5, 2}}));
    EXPECT_EQ(u->GetGiftCodeRewardGetData(), (std::set<eGiftCodeFirm>{eGiftCodeFirm_MF, eGiftCodeFirm_SD}));
    EXPECT_TRUE(u->getAlreadyNewPlayerTech());
    EXPECT_TRUE(u->getAlreadyGetAlienTech());
    EXPECT_EQ(u->getPlayerLv(), 12);
    EXPECT_EQ(u->getPlayerExp(), 33);

    const auto& field = u->GetTheFieldAlienData();
    // A fatal check, since at() below would throw on a missing type.
    ASSERT_EQ(field.size(), 2u);
    const std::vector<TheFieldAlienData>& eleven = field.at(eAlienType_11);
    ASSERT_EQ(eleven.size(), 2u);
    EXPECT_EQ(eleven[0].AlienLv, 2);
    EXPECT_EQ(eleven[0].HaveNutrientTime, 17);
    EXPECT_EQ(eleven[0].NotHaveNutrientTime, 3);
    EXPECT_FLOAT_EQ(eleven[0].AlienPos.x, 100.25f);
    EXPECT_FLOAT_EQ(eleven[0].AlienPos.y, 640.0f);
    EXPECT_EQ(eleven[1].AlienLv, 5);
    EXPECT_FLOAT_EQ(eleven[1].AlienPos.x, -3.5f);
    EXPECT_FLOAT_EQ(eleven[1].AlienPos.y, 1e-7f);
    EXPECT_EQ(field.at(eAlienType_2).size(), 1u);
}

TEST_F(SaveFileTest, PositionsKeepSixSignificantDigits) {
    TheFieldAlienData alien;
    // Six digits in total, not after the point: 123.456789 becomes 123.457, while 98765.4321 keeps
    // one decimal as 98765.4. The rounded value is what comes back from a load.
    alien.AlienPos = engine::Vec2(123.456789f, 98765.4321f);
    UserDataMgr::GetInstance()->SetTheFieldAlien({{eAlienType_1, {alien}}});
    UserDataMgr::GetInstance()->save();
    EXPECT_NE(savedJson().find(R"("AlienPosX":123.457,"AlienPosY":98765.4})"), std::string::npos) << savedJson();
    const TheFieldAlienData& loaded = reload()->GetTheFieldAlienData().at(eAlienType_1).at(0);
    EXPECT_FLOAT_EQ(loaded.AlienPos.x, 123.457f);
    EXPECT_FLOAT_EQ(loaded.AlienPos.y, 98765.4f);
}

TEST_F(SaveFileTest, EnergyBookkeepingAtSave) {
    struct Case {
        const char* what;
        std::uint32_t start, length;
        std::uint32_t savedStart, savedLength;
    };
    const auto now = static_cast<std::uint32_t>(now_);
    // A period is over once the time since its start reaches its length. 10 of 600 s is still
    // running and stays untouched; 700 s and exactly 600 s both count as ended, which sets the
    // length to 0 and the start to the save time. Having no period at all gives the same result.
    const Case cases[] = {
        {"running", now - 10, 600, now - 10, 600},
        {"ended", now - 700, 600, now, 0},
        {"ends now", now - 600, 600, now, 0},
        {"none", 0, 0, now, 0},
    };
    for (const Case& c : cases) {
        UserDataMgr* u = UserDataMgr::GetInstance();
        u->setEnergyStartTime(c.start);
        u->setEnergyLengthOfTime(c.length);
        u->save();
        // Checked on the live object first and again after the reload, as save() updates the state
        // in memory as well as the file.
        EXPECT_EQ(u->getEnergyStartTime(), c.savedStart) << c.what;
        EXPECT_EQ(u->getEnergyLengthOfTime(), c.savedLength) << c.what;
        EXPECT_EQ(u->getRecordTime(), now) << c.what;
        u = reload();
        EXPECT_EQ(u->getEnergyStartTime(), c.savedStart) << c.what;
        EXPECT_EQ(u->getEnergyLengthOfTime(), c.savedLength) << c.what;
    }
}

TEST_F(SaveFileTest, RepeatedSavesDifferOnlyInTheirTimes) {
    UserDataMgr* u = UserDataMgr::GetInstance();
    fillEveryField(u);
    // With a start of 0 the period ended long ago, so each save moves the start to its own time. A
    // running period would keep its start and miss the 5 s step expected below.
    u->setEnergyStartTime(0);
    u->save();
    rapidjson::Document first = parse(savedJson());
    setNow(now_ + 5);
    u->save();
    rapidjson::Document second = parse(savedJson());
    ASSERT_EQ(first.MemberCount(), second.MemberCount());
    // Both documents are walked in step; the equal member counts checked above keep n from running
    // past its end.
    for (auto m = first.MemberBegin(), n = second.MemberBegin(); m != first.MemberEnd(); ++m, ++n) {
        std::string name = m->name.GetString();
        EXPECT_EQ(name, n->name.GetString());
        if (name == "RecordTime" || name == "EnergyStartTime") {
            EXPECT_EQ(n->value.GetUint(), m->value.GetUint() + 5) << name;
        } else {
            EXPECT_TRUE(m->value == n->value) << name;
        }
    }
}

TEST_F(SaveFileTest, PerDayCounterResetsAfterADay) {
    struct Case {
        long long lastPlayedAgo;  // seconds before the load; 0 also stands for "never"
        bool never;
        int counter;
    };
    // The limit is inclusive: 86400 s ago still keeps the counter and 86401 s resets it. The -500
    // row puts the last play in the future.
    const Case cases[] = {
        {60, false, 4}, {86400, false, 4}, {86401, false, 0},
        {0, true, 0},   {-500, false, 4},  // a clock set back counts as no time passed
    };
    for (const Case& c : cases) {
        std::uint32_t last = c.never ? 0u : static_cast<std::uint32_t>(now_ - c.lastPlayedAgo);
        writeSaveJson(R"({"LastPlayTime":)" + std::to_string(last) + R"(,"PlayTimesInOneDay":4})");
        UserDataMgr* u = reload();
        EXPECT_EQ(u->getPlayTimesInOneDay(), c.counter) << c.lastPlayedAgo;
        // A reset clears the last play time together with the counter, so a counter of 0 here also
        // means the time is 0.
        EXPECT_EQ(u->getLastPlayTime(), c.counter == 0 ? 0u : last) << c.lastPlayedAgo;
    }
}

TEST_F(SaveFileTest, UnexpectedMembersAreIgnored) {
    struct Case {
        const char* json;
        // Serves as failure label and as the key that picks the branch below. A new row needs a
        // branch with the same text, or only the general checks run for it.
        const char* check;
    };
    const Case cases[] = {
        {R"({"Coin":"12","PlayerLv":true,"Notice":1,"UsingPlanet":null})", "wrong scalar types are absent"},
        {R"({"Coin":12.9,"PlayerExp":-3.7,"RecordTime":-5,"EnergyLengthOfTime":1e12})", "numbers saturate"},
        {R"({"Coin":99999999999,"PlayerLv":-99999999999})", "integers saturate"},
        {R"({"OwnPlanet":{"PlanetType":3},"FoodDataMap":7})", "non-arrays leave the container empty"},
        {R"({"OwnPlanet":[1,"x",{"PlanetType":9},{"PlanetType":-1},{"PlanetType":4},{}]})", "bad planets"},
        {R"({"UsingPlanet":9,"UsingBuilding":12})", "values naming nothing"},
        {R"({"OwnAlienAtlas":[{"AlienTpye":40},{"AlienTpye":7,"OwnAlienAtlasGetNum":2},{"AlienTpye":7,"OwnAlienAtlasGetNum":5}]})",
         "first entry of a type wins"},
        {R"({"TheFieldAlienData":[{"AlienTpye":3,"AlienLv":9,"AlienPosX":"a","AlienPosY":1e300},{"AlienTpye":-2}]})",
         "field aliens"},
        {R"({"FoodDataMap":[{"FoodIndex":0,"FoodNum":5},{"FoodIndex":6,"FoodNum":-4},{"FoodIndex":2}]})", "food"},
        {R"({"GiftCodeRewardGetData":[{"GiftCodeFirm":6},{},{"GiftCodeFirm":"3"}]})", "gift codes"},
        {R"({"Coin":-50,"DailySignInCount":-5,"PayTimes":-1,"PlayerExp":-1,"OwnAlienAtlas":[{"AlienTpye":1,"OwnAlienAtlasGetNum":-7}],)"
         R"("TheFieldAlienData":[{"AlienTpye":0,"HaveNutrientTime":-5,"NotHaveNutrientTime":-9,"AlienLv":1}]})",
         "counts below their range"},
        {R"({"DailySignInCount":99,"PlayerLv":0,"TheFieldAlienData":[{"AlienTpye":0,"HaveNutrientTime":2147483647,"AlienLv":1}]})",
         "counts above their range"},
    };
    for (const Case& c : cases) {
        writeSaveJson(c.json);
        // Cleared for each row, so a message from an earlier one cannot satisfy a check.
        log_.clear();
        UserDataMgr* u = reload();
        // Odd members are repaired one by one; they do not make the file damaged, so no copy is
        // set aside.
        EXPECT_FALSE(log_.contains("userData load error")) << c.check;
        EXPECT_FALSE(fileExists(badPath())) << c.check;
        std::string what = c.check;
        if (what == "wrong scalar types are absent") {
            // A value of the wrong type counts as missing and takes its default, which is 1 for
            // the level and true for the notice; the log names the member.
            EXPECT_EQ(u->getCoin(), 0);
            EXPECT_EQ(u->getPlayerLv(), 1);
            EXPECT_TRUE(u->getNotice());
            EXPECT_TRUE(log_.contains("Coin"));
        } else if (what == "numbers saturate") {
            // Fractions are cut toward zero, so 12.9 gives 12. 1e12 exceeds the 32-bit maximum of
            // 4294967295 and stops there, and the negative record time stops at 0.
            EXPECT_EQ(u->getCoin(), 12);
            EXPECT_EQ(u->getPlayerExp(), 0);  // -3 is below the range
            EXPECT_EQ(u->getRecordTime(), 0u);
            EXPECT_EQ(u->getEnergyLengthOfTime(), UINT32_MAX);
        } else if (what == "integers saturate") {
            EXPECT_EQ(u->getCoin(), INT_MAX);
            EXPECT_EQ(u->getPlayerLv(), 1);  // INT_MIN, below the range
        } else if (what == "non-arrays leave the container empty") {
            EXPECT_TRUE(u->GetPlanetData().empty());
            EXPECT_TRUE(u->GetFoodDataMap().empty());
        } else if (what == "bad planets") {
            // {} reads its missing member as 0; the others name no planet.
            EXPECT_EQ(u->GetPlanetData(), (std::vector<ePlanetType>{ePlanetType_4, ePlanetType_0}));
        } else if (what == "values naming nothing") {
            // 9 and 12 name no planet or building, so both fall back to type 0.
            EXPECT_EQ(u->getUsingPlanet(), ePlanetType_0);
            EXPECT_EQ(u->getUsingBuilding(), eBuildingType_0);
        } else if (what == "first entry of a type wins") {
            // Type 40 is dropped, and the second entry for type 7 neither replaces the 2 nor adds
            // its 5.
            EXPECT_EQ(u->GetAlienAtlasData(), (std::map<eAlienType, int>{{eAlienType_7, 2}}));
        } else if (what == "field aliens") {
            const auto& field = u->GetTheFieldAlienData();
            // Only type 3 survives; the entry of type -2 is dropped.
            ASSERT_EQ(field.size(), 1u);
            const TheFieldAlienData& alien = field.at(eAlienType_3).at(0);
            // Level 9 is brought down to 5 and the text position reads as 0. 1e300 does not fit a
            // float, and the check demands that it does not turn into infinity.
            EXPECT_EQ(alien.AlienLv, 5);
            EXPECT_EQ(alien.AlienPos.x, 0.0f);
            EXPECT_TRUE(std::isfinite(alien.AlienPos.y));
        } else if (what == "food") {
            // Index 0 is dropped, the count of -4 is raised to 0, and the missing count of index 2
            // reads as 0.
            EXPECT_EQ(u->GetFoodDataMap(), (std::map<int, int>{{2, 0}, {6, 0}}));
        } else if (what == "gift codes") {
            // 6 names nothing, the empty object reads as 0, which is MF, and the text "3" does not
            // become 3.
            EXPECT_EQ(u->GetGiftCodeRewardGetData(), (std::set<eGiftCodeFirm>{eGiftCodeFirm_MF}));
        } else if (what == "counts below their range") {
            EXPECT_EQ(u->getCoin(), 0);
            EXPECT_EQ(u->getDailySignInCount(), 0);
            EXPECT_EQ(u->getPayTimes(), 0);
            EXPECT_EQ(u->getPlayerExp(), 0);
            EXPECT_EQ(u->GetAlienGetNum(eAlienType_1), 0);
            // Ownership depends on the entry being there, not on its count, so the alien stays
            // known with a count of 0.
            EXPECT_TRUE(u->PossessAlien(eAlienType_1));
            const TheFieldAlienData& alien = u->GetTheFieldAlienData().at(eAlienType_0).at(0);
            EXPECT_EQ(alien.HaveNutrientTime, 0);
            EXPECT_EQ(alien.NotHaveNutrientTime, 0);
            EXPECT_TRUE(log_.contains("DailySignInCount -5 out of range"));
        } else if (what == "counts above their range") {
            // Kept at 7, a finished cycle, which the new day since the last reward starts over.
            EXPECT_TRUE(log_.contains("DailySignInCount 99 out of range, kept at 7"));
            EXPECT_EQ(u->getDailySignInCount(), 0);
            EXPECT_EQ(u->getPlayerLv(), 1);
            // This counter has no upper limit below INT_MAX, so the value passes unchanged.
            EXPECT_EQ(u->GetTheFieldAlienData().at(eAlienType_0).at(0).HaveNutrientTime, INT_MAX);
        }
    }
}

TEST_F(SaveFileTest, MissingPlanetMemberLoadsWithNoPlanets) {
    writeSaveJson(R"({"Coin":5})");
    UserDataMgr* u = reload();
    // A readable file with missing members is not a new player: the starting planet, building and
    // food are not handed out, and the containers stay empty.
    EXPECT_TRUE(u->GetPlanetData().empty());
    EXPECT_TRUE(u->GetBuildingData().empty());
    EXPECT_TRUE(u->GetFoodDataMap().empty());
    EXPECT_EQ(u->getCoin(), 5);
}

TEST_F(SaveFileTest, UnreadableFilesGiveANewPlayerAndAreKept) {
    // A coin count other than 0 makes it visible whether the old state or a new player was loaded.
    UserDataMgr::GetInstance()->setCoin(500);
    UserDataMgr::GetInstance()->save();
    const std::string good = readFile(savePath());
    struct Case {
        const char* what;
        std::string bytes;
        bool loadError;  // the "userData load error" line, as opposed to an empty last line
    };
    // The encoded rows decode properly and fail only as JSON. A final line break leaves an empty
    // last line, which is rejected without the load error message. The 100000 open brackets would
    // exhaust the stack of a parser that recurses without a limit.
    const Case cases[] = {
        {"not JSON", "hello world", true},
        {"top level is no object", DataEncode::GetInstance()->GetEncodeData("[1,2,3]"), true},
        {"trailing garbage", good + "x", true},
        {"ends with a line break", good + "\n", false},
        {"last line is garbage", good + "\n{", true},
        {"deep nesting", DataEncode::GetInstance()->GetEncodeData(std::string(100000, '[')), true},
    };
    for (const Case& c : cases) {
        // Removed so that the copy checked below was made by this row's load.
        std::filesystem::remove(badPath());
        writeFile(savePath(), c.bytes);
        log_.clear();
        UserDataMgr* u = reload();
        EXPECT_EQ(u->getCoin(), 0) << c.what;
        EXPECT_EQ(u->GetPlanetData(), std::vector<ePlanetType>{ePlanetType_0}) << c.what;
        EXPECT_EQ(u->GetFoodDataMap(), (std::map<int, int>{{1, 10}})) << c.what;
        EXPECT_EQ(log_.contains("userData load error"), c.loadError) << c.what;
        EXPECT_EQ(readFile(badPath()), c.bytes) << c.what;
        // The damaged file is copied, not moved: the original bytes stay in place until a later
        // save.
        EXPECT_EQ(readFile(savePath()), c.bytes) << c.what;
    }

    // The good last line of a file with several lines is read.
    writeFile(savePath(), "garbage\n" + good);
    EXPECT_EQ(reload()->getCoin(), 500);

    // No file at all: a new player, nothing kept, nothing logged as an error.
    std::filesystem::remove(savePath());
    std::filesystem::remove(badPath());
    log_.clear();
    EXPECT_EQ(reload()->getCoin(), 0);
    // The empty log and the absent copy set a missing file apart from a damaged one.
    EXPECT_FALSE(fileExists(badPath()));
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SaveFileTest, ASaveThatCannotBeReadIsKeptAndNeverSavedOver) {
    struct Case {
        const char* what;
        // Puts the obstacle in the save's place; problem is the text the log must then give as the
        // reason.
        std::function<void()> make;
        const char* problem;
    };
    const Case cases[] = {
        {"a directory", [&] { std::filesystem::create_directories(savePath() + "/inside"); }, "directory"},
        {"larger than any save", [&] { writeFile(savePath(), std::string(engine::FileUtils::kMaxReadBytes + 1, 'x')); },
         "larger than"},
    };
    for (const Case& c : cases) {
        // The row before may have left a directory with content, which plain remove() would
        // refuse.
        std::filesystem::remove_all(savePath());
        c.make();
        const auto before = std::filesystem::last_write_time(savePath());
        log_.clear();
        UserDataMgr* u = reload();
        EXPECT_TRUE(u->getSaveUnreadable()) << c.what;
        EXPECT_EQ(u->getCoin(), 0) << c.what;
        EXPECT_TRUE(log_.contains("cannot read the save file")) << c.what;
        EXPECT_TRUE(log_.contains(c.problem)) << c.what;
        EXPECT_FALSE(log_.contains("userData load error")) << c.what;
        // The state in memory still accepts changes; only writing it out is blocked.
        u->setCoin(99);
        // Saved twice, as the block has to last beyond the first attempt.
        u->save();
        u->save();
        EXPECT_TRUE(log_.contains("not saved over")) << c.what;
        // An unchanged write time shows that neither save replaced the file or added to the
        // directory.
        EXPECT_EQ(std::filesystem::last_write_time(savePath()), before) << c.what;
        EXPECT_FALSE(fileExists(badPath())) << c.what;
    }
    // Once the file can be read again (or is gone), the next run saves as usual.
    std::filesystem::remove_all(savePath());
    UserDataMgr* u = reload();
    // The flag belongs to one load: a reload that finds no obstacle clears it, and saving works
    // again.
    EXPECT_FALSE(u->getSaveUnreadable());
    u->setCoin(7);
    u->save();
    EXPECT_EQ(reload()->getCoin(), 7);
}

TEST_F(SaveFileTest, TruncatedSavesNeverCrashAndAreKept) {
    fillEveryField(UserDataMgr::GetInstance());
    UserDataMgr::GetInstance()->save();
    const std::string good = readFile(savePath());
    // Tries each proper prefix, including the empty one. No prefix may pass as a save, not even
    // one that lacks only the final byte.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const std::string cut = good.substr(0, length);
        std::filesystem::remove(badPath());
        writeFile(savePath(), cut);
        log_.clear();
        UserDataMgr* u = reload();
        // The full save holds 1234 coins and level 12, so 0 and 1 prove a new player. The fatal
        // checks end the loop at the first bad length.
        ASSERT_EQ(u->getCoin(), 0) << length;
        ASSERT_EQ(u->getPlayerLv(), 1) << length;
        // An empty file is the exception: it gives a new player without the error message, and
        // whether a copy is kept is left open here.
        ASSERT_EQ(log_.contains("userData load error"), length > 0) << length;
        ASSERT_EQ(readFile(savePath()), cut) << length;
        if (length > 0) {
            ASSERT_EQ(readFile(badPath()), cut) << length;
        }
    }
}

TEST_F(SaveFileTest, SingleByteChangesNeverCrashAndAreKept) {
    fillEveryField(UserDataMgr::GetInstance());
    UserDataMgr::GetInstance()->save();
    const std::string good = readFile(savePath());
    for (std::size_t i = 0; i < good.size(); ++i) {
        // Four kinds of damage at each position: the lowest bit flipped, a line break that splits
        // the line in two, a zero byte, and a byte outside ASCII.
        for (unsigned char replacement : {static_cast<unsigned char>(good[i] ^ 0x01), static_cast<unsigned char>('\n'),
                                          static_cast<unsigned char>(0x00), static_cast<unsigned char>(0xC3)}) {
            std::string changed = good;
            changed[i] = static_cast<char>(replacement);
            // The replacement can equal the byte already there, which would test an intact save.
            if (changed == good) continue;
            std::filesystem::remove(badPath());
            writeFile(savePath(), changed);
            log_.clear();
            // The loaded state is not checked, because some changed bytes still leave a readable
            // save; the log tells the two outcomes apart below.
            reload();
            // The load never touches the save itself, and an unreadable one is also kept aside.
            ASSERT_EQ(readFile(savePath()), changed) << i;
            if (log_.contains("userData load error")) {
                ASSERT_EQ(readFile(badPath()), changed) << i;
            }
        }
    }
}

TEST_F(SaveFileTest, EachDamagedSaveIsKeptUnderItsOwnNameAFewAtMost) {
    // Two in the same second, then one a second for a while.
    for (int i = 0; i < DamagedSaves::kKept + 3; ++i) {
        // i = 0 and i = 1 share a second, so the time alone cannot tell their copies apart and the
        // second must not overwrite the first.
        if (i > 1) setNow(now_ + 1);
        writeFile(savePath(), "damaged " + std::to_string(i));
        reload();
    }
    std::vector<std::string> kept = DamagedSaves::list(savePath());
    ASSERT_EQ(static_cast<int>(kept.size()), DamagedSaves::kKept);
    // kKept + 3 damaged files were loaded, so 0, 1 and 2 have been dropped and the list, oldest
    // first, starts at "damaged 3".
    for (int i = 0; i < DamagedSaves::kKept; ++i)
        EXPECT_EQ(readFile(kept[static_cast<std::size_t>(i)]), "damaged " + std::to_string(i + 3)) << kept[i];
    EXPECT_TRUE(log_.contains("dropped the oldest kept damaged save"));

    // A clock set back gives the newest copy the oldest name; it is kept all the same.
    setNow(now_ - 86400);
    writeFile(savePath(), "after the clock went back");
    reload();
    kept = DamagedSaves::list(savePath());
    EXPECT_EQ(static_cast<int>(kept.size()), DamagedSaves::kKept);
    // Being first in the list would normally make it the next to be dropped, so the clean-up has
    // to spare the copy it has just made.
    EXPECT_EQ(readFile(kept.front()), "after the clock went back");
}

TEST_F(SaveFileTest, TemporaryFilesOfInterruptedSavesAreRemovedAtLoad) {
    UserDataMgr::GetInstance()->setCoin(31);
    UserDataMgr::GetInstance()->save();
    // Same name pattern with two different endings, so the clean-up has to go by the pattern and
    // not by one fixed name.
    for (const char* name : {"._0.a1b2c3", "._0.ZZZZZZ"}) writeFile(dir_.path() + name, "half a save");
    EXPECT_EQ(reload()->getCoin(), 31);
    int entries = 0;
    // Counts what is left in the directory. Only the save itself may remain, so no damaged copy
    // was made either. The cast to void silences the warning about the unused entry.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) (void)entry, ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(SaveFileTest, FailedWriteIsLoggedAndTheStateStaysUpdated) {
    UserDataMgr* u = UserDataMgr::GetInstance();
    // Created after the manager was loaded, so the load has not flagged the save as unreadable and
    // save() really attempts the write.
    std::filesystem::create_directories(savePath());  // a directory where the file should go
    u->setEnergyStartTime(static_cast<std::uint32_t>(now_ - 900));
    u->setEnergyLengthOfTime(600);
    log_.clear();
    u->save();
    EXPECT_FALSE(log_.lines().empty());
    EXPECT_TRUE(std::filesystem::is_directory(savePath()));
    // The bookkeeping is applied to the state and not rolled back when the write fails. The 600 s
    // period that began 900 s ago is over, so its length becomes 0 and its start the save time.
    EXPECT_EQ(u->getRecordTime(), static_cast<std::uint32_t>(now_));
    EXPECT_EQ(u->getEnergyLengthOfTime(), 0u);
    EXPECT_EQ(u->getEnergyStartTime(), static_cast<std::uint32_t>(now_));
}

}  // namespace
