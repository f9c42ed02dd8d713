// Scene: the root of a tree the Director runs. It covers the design area: its content size is the
// Director's design size when created, its anchor point is the bottom-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
