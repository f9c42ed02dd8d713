#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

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
