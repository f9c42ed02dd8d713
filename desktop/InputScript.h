// InputScript: timed input that `orbling --script FILE` replays, so that a window or headless run
// can be driven unattended (the window test clicks through the game with it). One step a line:
//
//   SECONDS click X Y     a tap (press, then release a frame later) at design point X, Y
//                         (the 720 x 1280 design area, origin bottom-left, y up)
//   SECONDS key back      the back key (Esc), pressed and released
//   SECONDS key enter     the Enter key
//   SECONDS key tab       the Tab key
//   SECONDS type TEXT     TEXT typed (one word, UTF-8), as a keyboard or an input method enters it
//   SECONDS close         the window's close button
//   SECONDS focus lost    the window loses the screen (another window takes it, or minimising)
//   SECONDS focus gained  the window has it again
//   SECONDS shot FILE     capture the next drawn frame to FILE (PNG)
//
// SECONDS counts the game's frame time since start and never decreases from one line to the
// next; '#' starts a comment and blank lines are skipped. A file that breaks these rules is
// refused as a whole with the number of the first bad line. Only a regular file of at most
// kMaxBytes is read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

class InputScript {
public:
    enum class Kind { Click, KeyBack, KeyEnter, KeyTab, Type, Close, FocusLost, FocusGained, Shot };
    struct Step {
        double at = 0;
        Kind kind = Kind::Click;
        engine::Vec2 point;  // Click
        std::string file;    // Shot
        std::string text;    // Type
    };

    static constexpr std::size_t kMaxBytes = 1u << 20;

    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    // The steps due at `elapsed` seconds that have not been taken yet, in file order.
    std::vector<Step> take(double elapsed);
    bool finished() const { return next_ >= steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};
