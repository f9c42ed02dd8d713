/*
 * Starts from the screen's ratio, lowers it by two caps in turn, then scales both sides by it.
 */
#include "web/CanvasResolution.h"

#include <algorithm>
#include <cmath>

CanvasResolution::Pixels CanvasResolution::forCss(double cssWidth, double cssHeight, double deviceRatio,
                                                  double designWidth, double designHeight) {
    if (!(cssWidth > 0) || !(cssHeight > 0)) return {1, 1};
    double ratio = std::isfinite(deviceRatio) && deviceRatio > 0 ? deviceRatio : 1.0;
    if (designWidth > 0 && designHeight > 0) {
        const double cssPerPoint = std::min(cssWidth / designWidth, cssHeight / designHeight);
        // A 540 x 960 box for a 720 x 1280 design has 0.75 CSS pixels per point, so ratio 3 drops
        // to 2.67, giving 1440 x 2560.
        ratio = std::min(ratio, std::max(1.0, kMaxPixelsPerPoint / cssPerPoint));
    }
    ratio = std::min(ratio, kMaxSide / std::max(cssWidth, cssHeight));
    auto side = [ratio](double css) { return std::clamp(static_cast<int>(std::lround(css * ratio)), 1, kMaxSide); };
    return {side(cssWidth), side(cssHeight)};
}
