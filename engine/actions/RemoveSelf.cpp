/*
 * Detaches the target from its parent in one update, passing on the stored clean-up choice.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) { return engine::create<RemoveSelf>(cleanup); }

void RemoveSelf::update(float) { target_->removeFromParentAndCleanup(cleanup_); }

}  // namespace engine
