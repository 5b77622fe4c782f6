/*
 * Checks a pool that keeps freed blocks in lists by size class and hands them out again. Tests
 * call Allocate and Free directly, or let standard containers do so through RecyclingAllocator.
 * The lists belong to the calling thread and outlive a test, so counts are compared with a value
 * read beforehand.
 */
#include "engine/core/RecyclingPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <thread>
#include <unordered_map>

namespace engine {
namespace {

TEST(RecyclingPoolTest, AFreedBlockServesTheNextObjectOfItsSizeClass) {
    void* first = RecyclingPool::Allocate(40);
    // Read after Allocate, because that call may itself have taken a block from a list.
    const std::size_t kept = RecyclingPool::FreeBlocks();
    RecyclingPool::Free(first, 40);
    EXPECT_EQ(RecyclingPool::FreeBlocks(), kept + 1);
    // 33..48 bytes share a class; the block comes back.
    void* second = RecyclingPool::Allocate(33);
    EXPECT_EQ(second, first);
    EXPECT_EQ(RecyclingPool::FreeBlocks(), kept);
    // Another class does not take it.
    RecyclingPool::Free(second, 33);
    void* other = RecyclingPool::Allocate(64);
    EXPECT_NE(other, first);
    RecyclingPool::Free(other, 64);
}

TEST(RecyclingPoolTest, BlocksAreAlignedAndLargeOnesBypassTheLists) {
    // 1, 16 and 17 lie around a 16-byte step, where rounding up to a size class is easiest to get
    // wrong.
    for (std::size_t size : {1u, 16u, 17u, 500u, 512u}) {
        void* block = RecyclingPool::Allocate(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % RecyclingPool::kGranule, 0u) << size;
        RecyclingPool::Free(block, size);
    }
    const std::size_t kept = RecyclingPool::FreeBlocks();
    // One byte over the limit, so the block must not show up in the free count after it is
    // released.
    void* large = RecyclingPool::Allocate(RecyclingPool::kMaxSize + 1);
    RecyclingPool::Free(large, RecyclingPool::kMaxSize + 1);
    EXPECT_EQ(RecyclingPool::FreeBlocks(), kept);
    // Freeing null must be accepted, whatever size is given.
    RecyclingPool::Free(nullptr, 8);
}

TEST(RecyclingPoolTest, NodeContainersRecycleTheirNodes) {
    std::list<int, RecyclingAllocator<int>> list;
    std::unordered_map<int, int, std::hash<int>, std::equal_to<int>,
                       RecyclingAllocator<std::pair<const int, int>>>
        map;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i) {
            list.push_back(i);
            map.emplace(i, i * 2);
        }
        EXPECT_EQ(list.size(), 100u);
        EXPECT_EQ(map.at(42), 84);
        list.clear();
        map.clear();
    }
    // Every node is back in the lists, ready for the next round.
    EXPECT_GE(RecyclingPool::FreeBlocks(), 200u);
}

TEST(RecyclingPoolTest, EachThreadKeepsItsOwnLists) {
    void* block = RecyclingPool::Allocate(24);
    RecyclingPool::Free(block, 24);
    void* seen = nullptr;
    // Joining before seen is read makes the other thread's write visible and ends its use of the
    // variable.
    std::thread([&seen] {
        seen = RecyclingPool::Allocate(24);
        RecyclingPool::Free(seen, 24);
    }).join();
    EXPECT_NE(seen, block);
    // The other thread must not have taken the block, so it is still first in line here.
    EXPECT_EQ(RecyclingPool::Allocate(24), block);
    RecyclingPool::Free(block, 24);
}

}  // namespace
}  // namespace engine
