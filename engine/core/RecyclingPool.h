#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace engine {

// Free lists by size for small objects that come and go all the time during play (entity
// components, list and map nodes): a freed block is kept and handed out again for the next
// object of its size class, so a steady churn of such objects stops reaching the heap. Blocks
// are never given back to the heap; each thread keeps its own lists.
struct RecyclingPool {
    // Sizes are rounded up to this (bytes), which is also the blocks' alignment.
    static constexpr std::size_t kGranule = 16;
    // Larger blocks go straight to the heap (bytes).
    static constexpr std::size_t kMaxSize = 512;

    static void* Allocate(std::size_t size);
    // size must be the one the block was allocated with.
    static void Free(void* block, std::size_t size) noexcept;
    // Blocks waiting in this thread's lists (for tests).
    static std::size_t FreeBlocks();

    RecyclingPool() = delete;
};

// A standard allocator over RecyclingPool for node containers (std::list, std::map,
// std::unordered_map): single nodes recycle, arrays (a hash table's buckets) use the heap.
template <typename T>
struct RecyclingAllocator {
    using value_type = T;

    RecyclingAllocator() noexcept = default;
    template <typename U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1 && alignof(T) <= RecyclingPool::kGranule) {
            return static_cast<T*>(RecyclingPool::Allocate(sizeof(T)));
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1 && alignof(T) <= RecyclingPool::kGranule) {
            RecyclingPool::Free(p, sizeof(T));
            return;
        }
        std::allocator<T>().deallocate(p, n);
    }

    template <typename U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
