/*
 * Checks the life of pooled records: made on demand or reserved ahead, handed out, cleared on
 * release and handed out again. The counters of a pool are compared after the steps, with AddCount
 * showing when a new record was really made. Pools are static and kept per type, so the
 * reservation test uses a record type of its own, whose counters the other tests do not touch.
 */
#include "framework/core/ReferencePool.h"

#include <gtest/gtest.h>

#include "framework/core/GameFrameworkException.h"

namespace framework {
namespace {

// Clear counts its calls and leaves value alone, which lets the test tell the pool's work from the
// record's.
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
    // Reading the record after its release works because the pool keeps it allocated among the
    // unused ones.
    EXPECT_EQ(first->clears, 1);
    EXPECT_EQ(pool.UnusedCount(), 1);
    Record* second = ReferencePool::Acquire<Record>();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->value, 5);  // Clear decides what is reset; the pool resets nothing
    EXPECT_EQ(pool.AddCount(), 1);
    EXPECT_EQ(pool.AcquireCount(), 2);
    // Acquire and release counts add up over time: two acquires and one release so far, for a
    // single record made.
    EXPECT_EQ(pool.ReleaseCount(), 1);
    ReferencePool::Release(second);
}

TEST(ReferencePoolTest, ReleasingTwiceOrAForeignRecordIsAnError) {
    Record* record = ReferencePool::Acquire<Record>();
    ReferencePool::Release(record);
    EXPECT_THROW(ReferencePool::Release(record), GameFrameworkException);
    // A record on the stack never came from the pool, so taking it in would leave the pool holding
    // memory it does not own.
    Record local;
    EXPECT_THROW(ReferencePool::Release(&local), GameFrameworkException);
    EXPECT_THROW(ReferencePool::Release(nullptr), GameFrameworkException);
    EXPECT_FALSE(ReferencePool::IsInUse(&local));
}

struct Reserved : IReference {
    int value = 0;
    void Clear() override { value = 0; }
};

TEST(ReferencePoolTest, ReservedRecordsWaitUnusedAndServeTheFirstAcquires) {
    const auto& pool = ReferencePool::Collection<Reserved>();
    ReferencePool::Reserve<Reserved>(3);
    EXPECT_EQ(pool.UnusedCount(), 3);
    EXPECT_EQ(pool.UsingCount(), 0);
    EXPECT_EQ(pool.AddCount(), 3);
    // A second reservation of no more than the pool holds makes nothing.
    ReferencePool::Reserve<Reserved>(2);
    EXPECT_EQ(pool.AddCount(), 3);

    Reserved* records[3];
    for (int i = 0; i < 3; ++i) {
        records[i] = ReferencePool::Acquire<Reserved>();
        EXPECT_TRUE(ReferencePool::IsInUse(records[i]));
        records[i]->value = i + 1;
    }
    // Records in use at the same time must be distinct, or two holders would overwrite each other.
    EXPECT_NE(records[0], records[1]);
    EXPECT_NE(records[1], records[2]);
    EXPECT_EQ(pool.AddCount(), 3);
    EXPECT_EQ(pool.UsingCount(), 3);
    for (Reserved* record : records) {
        ReferencePool::Release(record);
        EXPECT_EQ(record->value, 0);
    }
    EXPECT_EQ(pool.UnusedCount(), 3);
    // Reserving more makes only the difference.
    ReferencePool::Reserve<Reserved>(4);
    EXPECT_EQ(pool.AddCount(), 4);
    EXPECT_THROW(ReferencePool::Release(records[0]), GameFrameworkException);
}

}  // namespace
}  // namespace framework
