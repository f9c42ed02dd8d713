#include "engine/events/Device.h"

namespace engine {

namespace {
bool accelerometerEnabled = false;
}  // namespace

void Device::setAccelerometerEnabled(bool enabled) { accelerometerEnabled = enabled; }
bool Device::isAccelerometerEnabled() { return accelerometerEnabled; }

}  // namespace engine
