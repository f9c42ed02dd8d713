/*
 * Builds a named view through the engine's shared `create` helper.
 */
#include "engine/platform/View.h"

#include "engine/base/Create.h"

namespace engine {

View* View::create(const std::string& name) { return engine::create<View>(name); }

}  // namespace engine
