/*
 * Draws come from a function-local static source that starts empty, so lrand48() answers until
 * setSource() installs something.
 */
#include "game/data/GameRandom.h"

#include <cstdlib>

long GameRandom::draw() {
    Source& source = current();
    return source ? source() : lrand48();
}

GameRandom::Source GameRandom::setSource(Source source) {
    Source previous = std::move(current());
    current() = std::move(source);
    return previous;
}

GameRandom::Source& GameRandom::current() {
    static Source source;
    return source;
}
