// CanvasResolution: how many pixels the game's canvas holds for the CSS size it is shown at.
// The page lays the canvas out in CSS pixels; a screen with a device pixel ratio above 1 shows
// each of them with several of its own, so the canvas holds CSS size x ratio pixels and the
// game draws at the screen's own sharpness. Two caps keep the cost sane: no more than
// kMaxPixelsPerPoint pixels per design point of the letter-boxed game area (the art is made for
// the design size; beyond twice that, only the fill grows), yet never fewer pixels than CSS
// pixels on that account; and no side above kMaxSide, which every WebGL drawing buffer of the
// phones the game runs on can hold (a larger one the browser would shrink on its own, and the
// game's frame would no longer match it). The aspect stays that of the CSS box.
#pragma once

class CanvasResolution {
public:
    static constexpr double kMaxPixelsPerPoint = 2.0;
    static constexpr int kMaxSide = 4096;

    struct Pixels {
        int width, height;
        bool operator==(const Pixels&) const = default;
    };
    // The canvas's pixel size for a CSS box of `cssWidth` x `cssHeight` on a screen of
    // `deviceRatio`, for a game of `designWidth` x `designHeight` points. A ratio that is not a
    // positive number counts as 1; an empty box gets one pixel.
    static Pixels forCss(double cssWidth, double cssHeight, double deviceRatio, double designWidth,
                         double designHeight);
};
