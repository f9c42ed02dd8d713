// BlendMode: how a drawn pixel combines with what is already there. Pictures are not
// premultiplied: Normal is (source alpha, one minus source alpha); Additive is (source alpha,
// one), which brightens and never darkens.
#pragma once

namespace engine {

enum class BlendMode { Normal, Additive };

}  // namespace engine
