// ResolutionPolicy: how the design area is fitted into the view's frame.
#pragma once

namespace engine {

enum class ResolutionPolicy {
    // The whole design area is shown, scaled uniformly, letter-boxed where the aspect ratios differ.
    SHOW_ALL,
};

}  // namespace engine
