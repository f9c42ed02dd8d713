// Clock: the one source of wall-clock time, in whole seconds. `now()` is `time()` unless a test
// has set a fake time, which then stays fixed until it is set again or cleared.
#pragma once

#include <ctime>

namespace engine {

class Clock {
public:
    static std::time_t now();
    static void setFake(std::time_t seconds);
    static void clearFake();
};

}  // namespace engine
