/*
 * Checks how reference-counted objects live and die, mostly by counting destructor runs. Plain
 * retain and release come first, then draining the autorelease pool, RefPtr ownership and the
 * create helpers. The pool is a singleton shared between tests, so those that use it drain it
 * before they start; leftovers from an earlier test would upset the sizes and counts expected
 * here.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

// Reports its own destruction through a counter it does not own, so the int must outlive the
// object.
struct Tracked : engine::Ref {
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    ~Tracked() override { ++*deaths_; }
    int* deaths_;
};

TEST(Ref, CountsAndDeletesAtZero) {
    int deaths = 0;
    auto* object = new Tracked(&deaths);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->retain();
    EXPECT_EQ(object->getReferenceCount(), 2u);
    object->release();
    EXPECT_EQ(deaths, 0);
    object->release();
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, PoolReleasesOncePerAutoreleaseAndKeepsRetainedObjects) {
    auto& pool = engine::AutoreleasePool::getInstance();
    pool.clear();
    int deaths = 0;
    auto* dropped = new Tracked(&deaths);
    dropped->autorelease();
    auto* kept = new Tracked(&deaths);
    kept->autorelease();
    // The count is now 2 and the drain takes back one reference, so kept survives with 1 while
    // dropped, at 1, is deleted.
    kept->retain();
    EXPECT_TRUE(pool.contains(dropped));
    pool.clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pool.size(), 0u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, ObjectAutoreleasedWhileDrainingWaitsForTheNextDrain) {
    auto& pool = engine::AutoreleasePool::getInstance();
    pool.clear();
    int deaths = 0;
    struct Chain : Tracked {
        using Tracked::Tracked;
        // Runs in the middle of a drain, so the new object joins the pool while the pool is
        // emptying itself. It must wait there: the first clear counts one death and leaves one
        // entry for the second.
        ~Chain() override { (new Tracked(deaths_))->autorelease(); }
    };
    (new Chain(&deaths))->autorelease();
    pool.clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(pool.size(), 1u);
    pool.clear();
    EXPECT_EQ(deaths, 2);
}

TEST(RefPtr, RetainsCopiesMovesAndReleases) {
    int deaths = 0;
    auto* object = new Tracked(&deaths);
    {
        engine::RefPtr<Tracked> a(object);
        object->release();  // a now holds the only reference
        EXPECT_EQ(object->getReferenceCount(), 1u);
        engine::RefPtr<Tracked> b = a;
        EXPECT_EQ(object->getReferenceCount(), 2u);
        engine::RefPtr<Tracked> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        a = c;  // self-equal assignment keeps the count
        EXPECT_EQ(object->getReferenceCount(), 2u);
        c.reset();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace

namespace {

// Made only through create: its constructor and init are not public.
class Made : public engine::Ref {
public:
    static int deaths;
    int value = 0;

private:
    friend class engine::Creator;
    Made() = default;
    explicit Made(int value) : value(value) {}
    ~Made() override { ++deaths; }
    bool init(int wanted, bool succeed) {
        value = wanted;
        return succeed;
    }
};
int Made::deaths = 0;

TEST(Create, InitialisesOrConstructsAndHandsTheObjectToThePool) {
    auto& pool = engine::AutoreleasePool::getInstance();
    pool.clear();
    Made::deaths = 0;

    Made* initialised = engine::create<Made>(7, true);
    ASSERT_NE(initialised, nullptr);
    EXPECT_EQ(initialised->value, 7);
    Made* constructed = engine::create<Made>(3);
    EXPECT_EQ(constructed->value, 3);
    Made* empty = engine::create<Made>();
    EXPECT_EQ(empty->value, 0);
    // The callback takes the place of init; returning true keeps the object, the fourth to go to
    // the pool.
    EXPECT_EQ(engine::createWith<Made>([](Made* made) { return made->value == 0; })->value, 0);
    EXPECT_EQ(Made::deaths, 0);

    EXPECT_EQ(engine::create<Made>(9, false), nullptr) << "a failed init gives null";
    EXPECT_EQ(engine::createWith<Made>([](Made*) { return false; }), nullptr);
    EXPECT_EQ(Made::deaths, 2) << "and deletes the object at once";

    for (Made* made : {initialised, constructed, empty}) EXPECT_EQ(made->getReferenceCount(), 1u);
    // Two failed objects are already counted and four are in the pool, so draining brings the
    // total to 2 + 4 = 6.
    pool.clear();
    EXPECT_EQ(Made::deaths, 6) << "everything made was in the pool";
}

}  // namespace
