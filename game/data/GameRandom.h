// GameRandom: the game's one source of random draws. Every random decision of the rules and of
// the field calls GameRandom::draw(), which returns lrand48() (a non-negative 31-bit integer);
// callers reduce it modulo the number of choices. The game never seeds the generator.
// A test may install a replacement source to script the draws exactly; clearing it restores
// lrand48.
#pragma once

#include <functional>

class GameRandom final {
public:
    using Source = std::function<long()>;

    // One draw: the installed source's next value, or lrand48() when none is installed.
    static long draw();

    // Installs `source` (an empty function restores lrand48). Returns the previous source.
    static Source setSource(Source source);

private:
    static Source& current();
};
