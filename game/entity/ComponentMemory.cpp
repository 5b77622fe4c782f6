#include "game/entity/ComponentMemory.h"

#include <array>

#include "engine/core/RecyclingPool.h"

namespace game {

void KeepComponentMemoryReady() {
    using engine::RecyclingPool;
    std::array<void*, kReadyBlocksPerSize> blocks{};
    for (std::size_t size = RecyclingPool::kGranule; size <= kLargestReadySize;
         size += RecyclingPool::kGranule) {
        // Taking the blocks empties the free list first and only then reaches the heap, so
        // giving them all back leaves at least kReadyBlocksPerSize waiting.
        for (void*& block : blocks) {
            block = RecyclingPool::Allocate(size);
        }
        for (void* block : blocks) {
            RecyclingPool::Free(block, size);
        }
    }
}

}  // namespace game
