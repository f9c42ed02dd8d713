// Fuzzes the incoming host-message handler. The input is a script of messages, each one byte of
// type (read as a signed byte, so every handled type and many unhandled ones occur), one byte of
// text length and the text. Each input starts from a new player with fresh managers and a fresh
// Director, and a stand-in for the game scene listens the way the game scene does.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingHostLink.h"
#include "engine/scene/Director.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/CustomEvents.h"
#include "game/app/GameApp.h"
#include "game/app/ObserverDelegate.h"
#include "game/host/AndroidEventMgr.h"
#include "game/user/UserDataMgr.h"

namespace {

constexpr std::time_t kNow = 1766500000;

// Keeps the listeners' reads from being optimised away.
volatile int sink = 0;

engine::RecordingHostLink& host() {
    static engine::RecordingHostLink link;
    return link;
}

// Reads what the game scene reads from the payloads, so a dangling payload shows up.
void listenLikeTheGameScene(int& checksum) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : {CustomEvents::ChangeSignInState, CustomEvents::RefreshUI, CustomEvents::LevelUpGiveReward,
                             CustomEvents::VideoAdsComplete}) {
        dispatcher->addCustomEventListener(name, [&checksum](engine::EventCustom*) { ++checksum; });
    }
    dispatcher->addCustomEventListener(CustomEvents::GetGiftCodeReward, [&checksum](engine::EventCustom* event) {
        checksum += *static_cast<int*>(event->getUserData());
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::FileUtils::getInstance().setWritablePath(fuzz_support::scratchDir("host"));
    engine::Clock::setFake(kNow);
    engine::setLogHook([](const std::string&) {});
    engine::HostLink::setCurrent(&host());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::remove(UserDataMgr::GetSaveFilePath());
    engine::Director::getInstance()->reset();
    host().clear();
    int checksum = 0;
    listenLikeTheGameScene(checksum);
    GameApp::Init();

    ObserverDelegate scene;
    for (int type = 0; type <= 5; ++type) {
        scene.RegediterNotifier(AndroidEventMgr::GetInstance(), type, [&checksum, type](std::string text) {
            checksum += type + static_cast<int>(text.size());
        });
    }

    size_t at = 0;
    while (at + 2 <= size) {
        int type = static_cast<int8_t>(data[at]);
        size_t length = data[at + 1];
        at += 2;
        length = std::min(length, size - at);
        std::string text(reinterpret_cast<const char*>(data + at), length);
        at += length;
        AndroidEventMgr::ReceiveHostMessage(type, text);
    }

    scene.UnRegediterAllNotifier();
    GameApp::Finish();
    sink = checksum;
    return 0;
}
