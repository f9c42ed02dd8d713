/*
 * Holds both switches in file-local variables, so the whole program shares one setting of each and
 * no Device object is needed.
 */
#include "engine/events/Device.h"

namespace engine {

namespace {
bool accelerometerEnabled = false;
bool tiltByKeys = false;
}  // namespace

void Device::setAccelerometerEnabled(bool enabled) { accelerometerEnabled = enabled; }
bool Device::isAccelerometerEnabled() { return accelerometerEnabled; }
void Device::setTiltByKeys(bool byKeys) { tiltByKeys = byKeys; }
bool Device::isTiltByKeys() { return tiltByKeys; }

}  // namespace engine
