// PlayAudit: the invariants of a running game, checked from outside it by the soak run of the
// desktop program and by the fuzzers. Each check lists what it finds broken, one line each, and
// changes nothing.
//   checkNumbers: coins, experience, pay times, food and collection counts at least 0; the level
//     at least 1; the sign-in count 0 to 7; every alien of level 1 to 5 with nourished and
//     starving times at least 0 and a finite position.
//   checkField: every alien's centre inside the walled field (between the side walls, the top and
//     the bottom position of the HUD), with `slack` points to spare for contacts being resolved.
#pragma once

#include <string>
#include <vector>

class GameScene;

class PlayAudit {
public:
    static std::vector<std::string> checkNumbers(GameScene* scene);
    static std::vector<std::string> checkField(GameScene* scene, float slack);
};
