// orbling_full_field_save ASSET_DIR OUT_DIR: writes the save file of a full field (the guide
// done, 25 aliens of mixed types and levels spread over the field) into OUT_DIR, so that the
// browser benchmark and its native counterpart (bench/web-bench) start the game on the same
// field. It boots the game without a window, as the play tests do, places the aliens and lets
// the game save.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/runner/Application.h"
#include "engine/scene/Director.h"
#include "game/app/CustomEvents.h"
#include "game/app/GameApp.h"
#include "game/data/DataDefine.h"
#include "game/field/AlienMgr.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/FromAndroidEvent.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameScene.h"
#include "game/user/UserDataMgr.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kColumns = 5, kRows = 5;

GameScene* gameScene() { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orbling_full_field_save ASSET_DIR OUT_DIR\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    srand48(20261225);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({std::filesystem::absolute(argv[1]).string()});
    files.setWritablePath(argv[2]);
    AndroidEventMgr::ReceiveHostMessage(FromAndroidEvent_Language, "2");
    if (!GameAppNativeInit()->onLaunch()) return 1;
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 200000 && !gameScene(); ++i) {
        director->mainLoop(kFrame);
        std::this_thread::yield();
    }
    if (!gameScene()) {
        std::fprintf(stderr, "orbling_full_field_save: the game scene never came\n");
        return 1;
    }
    UserDataMgr* user = UserDataMgr::GetInstance();
    user->setAlreadyNewPlayerTech(true);
    user->setAlreadyGetAlienTech(true);
    AlienMgr* field = gameScene()->getgameLayer()->getalienMgr();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int index = row * kColumns + column;
            TheFieldAlienData data;
            data.AlienLv = 1 + index % 4;
            const engine::Vec2 where(100.0f + column * 130.0f, 300.0f + row * 150.0f);
            field->AddAlien(data, DataDefine::GetInstance()->GetAlienData(static_cast<eAlienType>(index % 8)), where);
        }
    for (int i = 0; i < 30; ++i) director->mainLoop(kFrame);
    director->getEventDispatcher()->dispatchCustomEvent(CustomEvents::SaveData);
    std::printf("orbling_full_field_save: %zu aliens saved in %s\n", field->getAlienVec().size(),
                files.getWritablePath().c_str());
    return 0;
}
