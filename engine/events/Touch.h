// Touch: one finger (or mouse button) from press to release, in design points (y up). The
// EventDispatcher creates one per touch id when it begins and moves it as the touch moves; its
// start and previous locations let handlers measure swipes and drags.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previousLocation_; }
    const Vec2& getStartLocation() const { return startLocation_; }
    Vec2 getDelta() const { return location_ - previousLocation_; }

    // The current location becomes the previous one.
    void moveTo(const Vec2& location) {
        previousLocation_ = location_;
        location_ = location;
    }

private:
    friend class Creator;
    Touch(int id, const Vec2& location)
        : id_(id), location_(location), previousLocation_(location), startLocation_(location) {}

    int id_;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
};

}  // namespace engine
