// Layer: a full-screen grouping node. Its content size is the Director's design size when
// created, its anchor point is the bottom-left corner; it draws nothing itself.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    friend class Creator;
    Layer() = default;
};

}  // namespace engine
