// AutoreleasePool: holds the references handed over by Ref::autorelease and releases each of
// them once when drained. The Director drains it at the end of every frame; tests may drain it
// themselves. Objects autoreleased while the pool drains are kept for the next drain.
#pragma once

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added before this call, in the order they were added.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
