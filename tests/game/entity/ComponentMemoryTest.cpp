#include "game/entity/ComponentMemory.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RecyclingPool.h"

namespace game {
namespace {

using engine::RecyclingPool;

constexpr std::size_t kReadySizes = kLargestReadySize / RecyclingPool::kGranule;

TEST(ComponentMemoryTest, EverySmallSizeHasItsBlocksWaitingAndATopUpAddsNoMore) {
    KeepComponentMemoryReady();
    const std::size_t ready = RecyclingPool::FreeBlocks();
    EXPECT_GE(ready, kReadySizes * kReadyBlocksPerSize);

    KeepComponentMemoryReady();
    EXPECT_EQ(RecyclingPool::FreeBlocks(), ready);
}

TEST(ComponentMemoryTest, BlocksInUseAreReplacedByTheNextTopUp) {
    KeepComponentMemoryReady();
    // A level's play takes blocks of one size; the next load tops that size up again.
    std::vector<void*> taken;
    for (std::size_t i = 0; i < kReadyBlocksPerSize + 3; ++i) {
        taken.push_back(RecyclingPool::Allocate(48));
    }
    KeepComponentMemoryReady();
    EXPECT_GE(RecyclingPool::FreeBlocks(), kReadySizes * kReadyBlocksPerSize);
    for (void* block : taken) {
        RecyclingPool::Free(block, 48);
    }
    // The blocks given back are kept too, so a further top-up needs none.
    const std::size_t kept = RecyclingPool::FreeBlocks();
    KeepComponentMemoryReady();
    EXPECT_EQ(RecyclingPool::FreeBlocks(), kept);
}

}  // namespace
}  // namespace game
