// GameProbe: what the page (and its tests and benchmark) can read of the running game, as one
// JSON object: the running scene ("login", "game" or "other"), the guide step shown (0 for
// none) with the centre of the button it waits for, the aliens' centres, the field's gravity,
// the player's coins, level and whether the guide is done, the frame size the game draws at (the
// canvas's pixels), the frame statistics the host keeps, and the kind of the host dialog on top
// ("" for none). Positions are design points
// (720 x 1280, y up). It only reads.
#pragma once

#include <string>

class GameProbe {
public:
    struct FrameStats {
        long frames = 0;         // frames run
        double workSeconds = 0;  // time spent inside them
    };
    static std::string describe(const FrameStats& stats, const std::string& hostDialog);
};
