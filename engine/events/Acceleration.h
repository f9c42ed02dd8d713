// Acceleration: one accelerometer reading, in units of g, with the reading's timestamp in seconds.
#pragma once

namespace engine {

struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

}  // namespace engine
