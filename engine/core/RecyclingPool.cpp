/*
 * Keeps freed small blocks on per-thread linked lists, one list per 16-byte size class, and leaves
 * larger ones to the global heap. Freeing pushes a block on the front of its class's list and
 * allocating pops it from there, so the block freed last is reused first. The lists are
 * thread_local and need no lock; a block freed on another thread joins that thread's lists.
 */
#include "engine/core/RecyclingPool.h"

#include <array>

namespace engine {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kClasses = RecyclingPool::kMaxSize / RecyclingPool::kGranule;

// Sizes 1 to 16 give class 0, 17 gives 1 and 512 gives 31, the last.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / RecyclingPool::kGranule;
}

struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    std::size_t count = 0;
    // A thread that ends gives its kept blocks back.
    ~FreeLists() {
        for (FreeBlock*& head : heads) {
            while (head != nullptr) {
                FreeBlock* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
        }
    }
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

}  // namespace

void* RecyclingPool::Allocate(std::size_t size) {
    if (size > kMaxSize) {
        return ::operator new(size);
    }
    FreeLists& lists = Lists();
    const std::size_t sizeClass = ClassOf(size);
    if (FreeBlock* block = lists.heads[sizeClass]) {
        lists.heads[sizeClass] = block->next;
        --lists.count;
        return block;
    }
    // Allocates the whole class size, so the block can later serve any size of that class: 20
    // bytes gets 32.
    return ::operator new((sizeClass + 1) * kGranule);
}

void RecyclingPool::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size > kMaxSize) {
        ::operator delete(block);
        return;
    }
    FreeLists& lists = Lists();
    const std::size_t sizeClass = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = freed;
    ++lists.count;
}

std::size_t RecyclingPool::FreeBlocks() {
    return Lists().count;
}

}  // namespace engine
