// Ref: the intrusive reference count shared by every engine object.
// A new object starts with one reference owned by its creator. `autorelease` hands that reference
// to the AutoreleasePool, which releases it at the end of the current frame; whoever wants to keep
// the object must `retain` it before then. The object deletes itself when the count reaches zero.
#pragma once

#include <cstdint>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Hands one reference to the current autorelease pool; returns this object.
    Ref* autorelease();

    std::uint32_t getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    std::uint32_t referenceCount_ = 1;
};

}  // namespace engine
