// PlayerStateFixture: a fixed clock, a temporary writable directory, a recording host (with its
// activity and the channel "GooglePlay"), a log capture and a fresh Director, for tests of the
// player state, the save file and the host bridge. It records every custom event the game posts
// (and the issuer carried by "GetGiftCodeReward"), and destroys the player-state and host
// managers when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingHostLink.h"
#include "engine/scene/Director.h"
#include "game/app/CustomEvents.h"
#include "game/app/GameApp.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/PaymentMgr.h"
#include "game/host/PaymentTable.h"
#include "game/user/DamagedSaves.h"
#include "game/user/DataEncode.h"
#include "game/user/UserDataMgr.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class PlayerStateFixture : public ::testing::Test {
protected:
    // A weekday afternoon, local time, well away from any daylight-saving change.
    static std::time_t afternoon() {
        std::tm local{};
        local.tm_year = 2026 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 11;
        local.tm_hour = 15;
        local.tm_isdst = -1;
        return std::mktime(&local);
    }
    static std::time_t midnightOf(std::time_t t) {
        std::tm local{};
        localtime_r(&t, &local);
        local.tm_hour = local.tm_min = local.tm_sec = 0;
        local.tm_isdst = -1;
        return std::mktime(&local);
    }

    void SetUp() override {
        engine::Director::getInstance()->reset();
        // Each test is a new run of the game: an earlier test that finished its game does not
        // leave the host bridge ignoring this one's host calls.
        AndroidEventMgr::SetFinished(false);
        engine::FileUtils::getInstance().setWritablePath(dir_.path());
        now_ = afternoon();
        engine::Clock::setFake(now_);
        host_.setMetaData("ChannelID", "GooglePlay");
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (const char* name :
             {CustomEvents::PreLoadFinish, CustomEvents::SaveData, CustomEvents::RefreshUI, CustomEvents::GetNewAlien,
              CustomEvents::ChangeSignInState, CustomEvents::GetGiftCodeReward, CustomEvents::LevelUp,
              CustomEvents::LevelUpGiveReward, CustomEvents::VideoAdsComplete}) {
            dispatcher->addCustomEventListener(name, [this](engine::EventCustom* event) {
                events_.push_back(event->getEventName());
                if (event->getEventName() == CustomEvents::GetGiftCodeReward)
                    giftFirms_.push_back(*static_cast<int*>(event->getUserData()));
            });
        }
    }

    void TearDown() override {
        GameApp::DestroyManagers();
        engine::Clock::clearFake();
        engine::Director::getInstance()->reset();
    }

    void setNow(std::time_t t) {
        now_ = t;
        engine::Clock::setFake(t);
    }

    std::string savePath() const { return dir_.path() + "_0"; }
    // The latest damaged save kept beside the save (a path that does not exist when none is).
    std::string badPath() const {
        std::vector<std::string> kept = DamagedSaves::list(savePath());
        return kept.empty() ? dir_.path() + "_0.bad-none" : kept.back();
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

    // The save file's text, unscrambled.
    std::string savedJson() const { return DataEncode::GetInstance()->GetDecodeData(readFile(savePath())); }
    // Writes `json` scrambled as the save file.
    void writeSaveJson(const std::string& json) const {
        writeFile(savePath(), DataEncode::GetInstance()->GetEncodeData(json));
    }
    // A fresh player state loaded from the save file.
    UserDataMgr* reload() {
        UserDataMgr::DestroyInstance();
        return UserDataMgr::GetInstance();
    }

    // Tests here write and sync thousands of small files; memory-backed storage keeps them quick.
    static std::string fastTempBase() { return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : ""; }

    TempDir dir_{fastTempBase()};
    std::time_t now_ = 0;
    engine::RecordingHostLink host_;
    engine::RecordingHostLink::Install install_{host_};
    LogCapture log_;
    std::vector<std::string> events_;
    std::vector<int> giftFirms_;
};

}  // namespace testing_support
