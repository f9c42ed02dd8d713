/*
 * Drives lazy creation and destruction of a singleton base through two small subclasses, whose
 * static counters record constructor and init calls and outlive the instances they count.
 */
#include <gtest/gtest.h>

#include "game/app/Singleton.h"

namespace {

struct Counted final : Singleton<Counted> {
    static inline int constructed = 0;
    static inline int inits = 0;
    Counted() { ++constructed; }
    bool init() override {
        ++inits;
        return true;
    }
};

struct Failing final : Singleton<Failing> {
    static inline int inits = 0;
    bool init() override {
        ++inits;
        return false;
    }
};

TEST(Singleton, CreatesOnceAndInitsOnce) {
    // Static counters keep their values from test to test within one process, so both restart from
    // zero here.
    Counted::constructed = Counted::inits = 0;
    Counted* first = Counted::GetInstance();
    Counted* second = Counted::GetInstance();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(Counted::inits, 1);
    Counted::DestroyInstance();
    EXPECT_NE(Counted::GetInstance(), nullptr);
    EXPECT_EQ(Counted::constructed, 2);
    Counted::DestroyInstance();
}

// A failed init is not retried: the call that ran it returns null, and later calls hand out one
// object while the init count stays at 1.
TEST(Singleton, FailedInitReturnsNullOnceThenKeepsTheInstance) {
    Failing::inits = 0;
    EXPECT_EQ(Failing::GetInstance(), nullptr);
    Failing* later = Failing::GetInstance();
    EXPECT_NE(later, nullptr);
    EXPECT_EQ(Failing::GetInstance(), later);
    EXPECT_EQ(Failing::inits, 1);
    Failing::DestroyInstance();
}

}  // namespace
