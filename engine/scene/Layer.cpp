/*
 * Sizes a new layer to the design resolution the Director holds when init runs.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Create.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() { return engine::create<Layer>(); }

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
