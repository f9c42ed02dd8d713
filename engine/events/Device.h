// Device: switches for the device's sensors. The accelerometer starts switched off; while it is
// off the EventDispatcher drops accelerometer readings, so the platform may feed them freely.
// Whether the player tilts with keys (a desktop host turning key presses into readings) or with
// the device's own sensor (the default) is the host's to say, so content can name the right one.
#pragma once

namespace engine {

class Device {
public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    static void setTiltByKeys(bool byKeys);
    static bool isTiltByKeys();
};

}  // namespace engine
