// Writes a player's save file with a field of N aliens into a directory, through the game's own
// player state, so the windowed game can be measured on a full field. Alien i has level
// i % LEVELS + 1 (LEVELS 1, the default: all newborn; 5: every level in turn).
//   orbling_field_save DIR N [LEVELS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/data/DataDefine.h"
#include "game/user/DataEncode.h"
#include "game/user/UserDataMgr.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s DIR N [LEVELS]\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    const int levels = argc == 4 ? std::max(1, std::min(5, std::atoi(argv[3]))) : 1;
    engine::FileUtils::getInstance().setWritablePath(argv[1]);
    DataDefine::GetInstance();
    DataEncode::GetInstance();
    UserDataMgr* user = UserDataMgr::GetInstance();
    user->setAlreadyNewPlayerTech(true);
    std::vector<TheFieldAlienData> aliens;
    for (int i = 0; i < count; ++i) {
        TheFieldAlienData alien;
        alien.AlienLv = i % levels + 1;
        alien.AlienPos =
            engine::Vec2(40.0f + static_cast<float>((i * 37) % 640), 100.0f + static_cast<float>((i * 53) % 1100));
        aliens.push_back(alien);
    }
    user->SetTheFieldAlien({{eAlienType_0, aliens}});
    user->save();
    UserDataMgr::DestroyInstance();
    return 0;
}
