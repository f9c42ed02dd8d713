// Fuzzes a whole game started from a save: the input is the save document's JSON text (it is
// scrambled into the save file, so mutations work on the JSON itself). The game is launched once
// with the baked content; each input then loads as the save file, builds a fresh game scene over
// it (field restore, the replay of time away) and plays three seconds of game time (ageing,
// contacts, reactions, the energy countdown), with the clock a little after the saved time.
// After the play the state must hold: every number in range, every alien at a finite position,
// and the state must survive its own save (saved, loaded and saved again: the same file).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <rapidjson/document.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingHostLink.h"
#include "engine/scene/Director.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/GameApp.h"
#include "game/app/PlayAudit.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/FromAndroidEvent.h"
#include "game/scene/GameScene.h"
#include "game/user/DamagedSaves.h"
#include "game/user/DataEncode.h"
#include "game/user/UserDataMgr.h"

namespace {

constexpr std::time_t kNow = 1766500000;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kSecondsOfPlay = 3;

GameScene* runningGame() { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); }

engine::RecordingHostLink& host() {
    static engine::RecordingHostLink link;
    return link;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The save written now, loaded into a fresh player state and saved again: the same file.
void checkSaveRoundTrip() {
    UserDataMgr::GetInstance()->save();
    const std::string first = fuzz_support::readFile(UserDataMgr::GetSaveFilePath());
    UserDataMgr::DestroyInstance();
    UserDataMgr::GetInstance()->save();
    const std::string second = fuzz_support::readFile(UserDataMgr::GetSaveFilePath());
    if (first != second) {
        DataEncode* encode = DataEncode::GetInstance();
        fail("the played state does not survive its own save:\n" + encode->GetDecodeData(first) + "\n" +
             encode->GetDecodeData(second));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    fuzz_support::useBakedContent();
    files.setWritablePath(fuzz_support::scratchDir("field"));
    engine::Clock::setFake(kNow);
    engine::setLogHook([](const std::string&) {});
    engine::HostLink::setCurrent(&host());
    srand48(1);

    AndroidEventMgr::ReceiveHostMessage(FromAndroidEvent_Language, "2");
    if (!GameAppNativeInit()->onLaunch()) fail("the game did not launch");
    for (int i = 0; i < 200000 && runningGame() == nullptr; ++i) {
        engine::Director::getInstance()->mainLoop(kFrame);
        std::this_thread::yield();
    }
    if (runningGame() == nullptr)
        fail("the loading scene never handed over to the game scene (content in " + files.getSearchPaths().front() +
             "?)");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Director* director = engine::Director::getInstance();
    const std::string json(reinterpret_cast<const char*>(data), size);

    // The clock a little after the saved time, so that the time away stays in a range the play
    // can replay; a few inputs come back from far away.
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    std::time_t now = kNow;
    if (!document.HasParseError() && document.IsObject() && document.HasMember("RecordTime") &&
        document["RecordTime"].IsUint())
        now = static_cast<std::time_t>(document["RecordTime"].GetUint()) + static_cast<std::time_t>(size % 4000);
    engine::Clock::setFake(now);
    srand48(static_cast<long>(size));

    // The old scene leaves as the settings panel leaves it: every listener removed first.
    director->getEventDispatcher()->removeAllEventListeners();
    UserDataMgr::DestroyInstance();
    fuzz_support::writeFile(UserDataMgr::GetSaveFilePath(), DataEncode::GetInstance()->GetEncodeData(json));
    UserDataMgr::GetInstance();
    GameScene* scene = GameScene::create();
    if (scene == nullptr) fail("no game scene");
    director->replaceScene(scene);
    for (int second = 0; second < kSecondsOfPlay; ++second) {
        engine::Clock::setFake(++now);
        for (int frame = 0; frame < 30; ++frame) director->mainLoop(kFrame);
    }

    if (GameScene* game = runningGame()) {
        // Saved positions come from the input, and one on the screen but beyond the walls stays
        // where it is (the seed button brings such aliens back), so only the numbers are held to
        // their ranges here.
        for (const std::string& problem : PlayAudit::checkNumbers(game)) fail(problem);
    } else {
        fail("the game scene is not running");
    }
    checkSaveRoundTrip();
    for (const std::string& kept : DamagedSaves::list(UserDataMgr::GetSaveFilePath())) std::filesystem::remove(kept);
    host().clear();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
