/*
 * Builds a fade to 0; FadeTo does the per-frame work.
 */
#include "engine/actions/FadeOut.h"

#include "engine/base/Create.h"

namespace engine {

FadeOut* FadeOut::create(float duration) { return engine::create<FadeOut>(duration); }

}  // namespace engine
