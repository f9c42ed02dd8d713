// ScriptedRandom: replaces the game's random source with a fixed sequence while it lives (test
// helper). Counts the draws so a test can check that a decision drew exactly once or not at all;
// a draw beyond the script is recorded as an overrun and answers 0.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "game/data/GameRandom.h"

namespace testing_support {

class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<long> values = {}) : values_(std::move(values)) {
        previous_ = GameRandom::setSource([this] { return next(); });
    }
    ~ScriptedRandom() { GameRandom::setSource(std::move(previous_)); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // Replaces the rest of the script and resets the draw count.
    void script(std::vector<long> values) {
        values_ = std::move(values);
        position_ = 0;
        draws_ = 0;
        overrun_ = false;
    }
    std::size_t draws() const { return draws_; }
    bool overrun() const { return overrun_; }

private:
    long next() {
        ++draws_;
        if (position_ >= values_.size()) {
            overrun_ = true;
            return 0;
        }
        return values_[position_++];
    }

    std::vector<long> values_;
    std::size_t position_ = 0;
    std::size_t draws_ = 0;
    bool overrun_ = false;
    GameRandom::Source previous_;
};

}  // namespace testing_support
