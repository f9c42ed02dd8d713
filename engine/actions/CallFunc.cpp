/*
 * Builds the action and calls its stored function when updated, skipping an empty one.
 */
#include "engine/actions/CallFunc.h"

#include "engine/base/Create.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) { return engine::create<CallFunc>(std::move(function)); }

void CallFunc::update(float) {
    if (function_) function_();
}

}  // namespace engine
