// View: the surface the game is shown on, as the Director sees it: a name and a frame size in
// window pixels. The window runner creates one for its window (and updates the frame size when
// the window is resized); the launch hook creates a default one when there is none. The
// Director's design-resolution maths reads the frame size from here.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace engine {

class View : public Ref {
public:
    static View* create(const std::string& name);

    const std::string& getName() const { return name_; }
    void setFrameSize(float width, float height) { frameSize_ = Size(width, height); }
    const Size& getFrameSize() const { return frameSize_; }

protected:
    friend class Creator;
    explicit View(const std::string& name) : name_(name) {}

private:
    std::string name_;
    Size frameSize_;
};

}  // namespace engine
