/*
 * Reads the system clock unless fakeTime() holds a value; all three methods go through that one
 * function-local static.
 */
#include "engine/base/Clock.h"

#include <optional>

namespace engine {

namespace {
std::optional<std::time_t>& fakeTime() {
    static std::optional<std::time_t> fake;
    return fake;
}
}  // namespace

std::time_t Clock::now() { return fakeTime() ? *fakeTime() : std::time(nullptr); }
void Clock::setFake(std::time_t seconds) { fakeTime() = seconds; }
void Clock::clearFake() { fakeTime().reset(); }

}  // namespace engine
