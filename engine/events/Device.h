// Device: switches for the device's sensors. The accelerometer starts switched off; while it is
// off the EventDispatcher drops accelerometer readings, so the platform may feed them freely.
#pragma once

namespace engine {

class Device {
public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
};

}  // namespace engine
