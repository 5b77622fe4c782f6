#include "framework/core/ReferencePool.h"

#include <gtest/gtest.h>

#include "framework/core/GameFrameworkException.h"

namespace framework {
namespace {

struct Record : IReference {
    int value = 0;
    int clears = 0;
    void Clear() override { ++clears; }
};

TEST(ReferencePoolTest, ReleasedRecordsAreClearedAndReusedWithoutNewAllocations) {
    const auto& pool = ReferencePool::Collection<Record>();
    Record* first = ReferencePool::Acquire<Record>();
    first->value = 5;
    EXPECT_EQ(pool.UsingCount(), 1);
    ReferencePool::Release(first);
    EXPECT_EQ(first->clears, 1);
    EXPECT_EQ(pool.UnusedCount(), 1);
    Record* second = ReferencePool::Acquire<Record>();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->value, 5);  // Clear decides what is reset; the pool resets nothing
    EXPECT_EQ(pool.AddCount(), 1);
    EXPECT_EQ(pool.AcquireCount(), 2);
    EXPECT_EQ(pool.ReleaseCount(), 1);
    ReferencePool::Release(second);
}

TEST(ReferencePoolTest, ReleasingTwiceOrAForeignRecordIsAnError) {
    Record* record = ReferencePool::Acquire<Record>();
    ReferencePool::Release(record);
    EXPECT_THROW(ReferencePool::Release(record), GameFrameworkException);
    Record local;
    EXPECT_THROW(ReferencePool::Release(&local), GameFrameworkException);
    EXPECT_THROW(ReferencePool::Release(nullptr), GameFrameworkException);
    EXPECT_FALSE(ReferencePool::IsInUse(&local));
}

}  // namespace
}  // namespace framework
