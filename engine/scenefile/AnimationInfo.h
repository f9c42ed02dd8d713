// AnimationInfo: a named frame range of a scene file's timeline; both ends are included.
#pragma once

#include <string>

namespace engine {

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

}  // namespace engine
