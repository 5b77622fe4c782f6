/*
 * Checks that the pool hands out zeroed arrays and tracks them per element type until they are
 * released one by one or all together. Count gives the arrays handed out and not yet released, so
 * it falls with each effective Release and is 0 for a type that was never requested.
 */
#include "game/entity/EntityNativeArrayPool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

struct RayHit {
    float distance;
    int collider;
};

TEST(EntityNativeArrayPoolTest, EveryGetHandsOutANewZeroedArray) {
    EntityNativeArrayPool pool;
    engine::NativeArray<RayHit>* first = pool.Get<RayHit>(20);
    engine::NativeArray<RayHit>* second = pool.Get<RayHit>(20);
    ASSERT_NE(first, second);
    // Comparing the data pointers as well shows that the two wrappers do not share one buffer.
    EXPECT_NE(first->Data(), second->Data());
    ASSERT_TRUE(first->IsCreated());
    EXPECT_EQ(first->Length(), 20);
    EXPECT_EQ(first->Span().size(), 20u);
    EXPECT_TRUE(std::all_of(first->Span().begin(), first->Span().end(),
                            [](const RayHit& h) { return h.distance == 0.0f && h.collider == 0; }));
    EXPECT_EQ(pool.Count<RayHit>(), 2);
}

TEST(EntityNativeArrayPoolTest, ElementTypesHaveTheirOwnPools) {
    EntityNativeArrayPool pool;
    engine::NativeArray<int>* ints = pool.Get<int>(10);
    pool.Get<RayHit>(20);
    pool.Release(ints);
    EXPECT_EQ(pool.Count<int>(), 0);
    EXPECT_EQ(pool.Count<RayHit>(), 1);
    EXPECT_EQ(pool.Count<float>(), 0);
}

TEST(EntityNativeArrayPoolTest, ReleaseAllAfterSingleReleasesFreesTheRestOnce) {
    EntityNativeArrayPool pool;
    engine::NativeArray<int>* a = pool.Get<int>(4);
    pool.Get<int>(4);
    pool.Get<int>(4);
    // Three arrays are out and one goes back, so 2 are left for ReleaseAll to free.
    pool.Release(a);
    EXPECT_EQ(pool.Count<int>(), 2);

    pool.ReleaseAll();
    EXPECT_EQ(pool.Count<int>(), 0);
    // Releasing what is already gone, or an array from elsewhere, changes nothing.
    pool.Release(a);
    // This array owns its own memory and never came from the pool, so Release must leave it
    // created.
    engine::NativeArray<int> foreign(4);
    pool.Release(&foreign);
    // The element type is spelled out because it cannot be deduced from nullptr.
    pool.Release<int>(nullptr);
    EXPECT_TRUE(foreign.IsCreated());
    pool.ReleaseAll();
    EXPECT_EQ(pool.Count<int>(), 0);
}

TEST(EntityNativeArrayPoolTest, ReleaseWithoutAPoolForTheTypeIsIgnored) {
    EntityNativeArrayPool pool;
    // No Get<int> has run on this pool, so Release meets a type it has no record of.
    engine::NativeArray<int> foreign(3);
    pool.Release(&foreign);
    EXPECT_EQ(pool.Count<int>(), 0);
    EXPECT_TRUE(foreign.IsCreated());
}

}  // namespace
}  // namespace game
