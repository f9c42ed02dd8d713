// AchievementCatalogue: the 25 achievements as the player sees them in the achievements list,
// in the service's order: name and how to earn it in each interface language, and the picture
// that goes with it. The twelve first-obtained achievements take the alien's own picture and
// its name picture from the game's atlases (their ids come from the alien catalogue, so they
// cannot drift from what the game reports); the others a trophy star.
#pragma once

#include <string>
#include <vector>

struct AchievementEntry {
    std::string id;
    std::string picture;
    // The baked name picture (aliens), else empty and `names` holds the name.
    std::string namePicture;
    std::string names[3];
    std::string howTo[3];
};

class AchievementCatalogue {
public:
    // Needs DataDefine (the alien catalogue).
    static std::vector<AchievementEntry> entries();
};
