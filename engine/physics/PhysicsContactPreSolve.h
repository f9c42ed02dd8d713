// PhysicsContactPreSolve: what a pre-solve callback may decide about the contact it is shown.
// ignore() drops the contact until the shapes separate: no further pre- or post-solve callbacks
// and no collision response for it (returning false from pre-solve skips one step only).
#pragma once

namespace engine {

class PhysicsContactPreSolve {
public:
    void ignore() { ignored_ = true; }
    bool isIgnored() const { return ignored_; }

private:
    bool ignored_ = false;
};

}  // namespace engine
