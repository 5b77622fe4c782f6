#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

// Counts heap allocations of the whole benchmark binary: include it in exactly one .cpp of a
// benchmark executable. A warm frame of the game's core loops must allocate nothing.
#if defined(__GNUC__) && !defined(__clang__)
// malloc and free back these replacements on purpose; GCC cannot see that the pair matches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace bench {
inline std::atomic<long long> allocationCount{0};

// Where allocations come from: between StartTracing() and StopTracing() every allocation's
// call stack is kept, each distinct stack once with how often it allocated (up to kMaxTraces
// stacks), for PrintTraces() to name the code that allocated.
inline constexpr int kTraceDepth = 28;
inline constexpr int kMaxTraces = 512;
struct AllocationTrace {
    void* frames[kTraceDepth];
    int depth = 0;
    std::size_t size = 0;
    long long count = 0;
};
inline AllocationTrace traces[kMaxTraces];
inline std::atomic<int> traceCount{0};
inline std::atomic<long long> untracedCount{0};
inline std::atomic<bool> tracing{false};
inline thread_local bool insideTrace = false;

inline void Trace(std::size_t size) {
    if (!tracing.load(std::memory_order_relaxed) || insideTrace) {
        return;
    }
    insideTrace = true;
    void* frames[kTraceDepth];
    const int depth = ::backtrace(frames, kTraceDepth);
    const int count = traceCount.load(std::memory_order_relaxed);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        AllocationTrace& t = traces[i];
        if (t.depth != depth) {
            continue;
        }
        found = true;
        for (int f = 0; f < depth; ++f) {
            if (t.frames[f] != frames[f]) {
                found = false;
                break;
            }
        }
        if (found) {
            ++t.count;
        }
    }
    if (!found && count < kMaxTraces) {
        AllocationTrace& t = traces[count];
        for (int f = 0; f < depth; ++f) {
            t.frames[f] = frames[f];
        }
        t.depth = depth;
        t.size = size;
        t.count = 1;
        traceCount.store(count + 1, std::memory_order_relaxed);
    } else if (!found) {
        untracedCount.fetch_add(1, std::memory_order_relaxed);
    }
    insideTrace = false;
}

inline void StartTracing() {
    // The first backtrace() loads the unwinder, which allocates: do that outside the trace.
    void* warm[2];
    ::backtrace(warm, 2);
    traceCount.store(0);
    untracedCount.store(0);
    tracing.store(true);
}

inline void StopTracing() {
    tracing.store(false);
}

// Writes the kept call stacks to stderr without touching the heap (the benchmark links with
// -rdynamic, so the game's own functions are named; pipe through c++filt to demangle).
inline void PrintTraces() {
    const int count = traceCount.load();
    for (int i = 0; i < count; ++i) {
        std::fprintf(stderr, "allocation site %d: %lld times, first of %zu bytes:\n", i + 1,
                     traces[i].count, traces[i].size);
        std::fflush(stderr);
        ::backtrace_symbols_fd(traces[i].frames, traces[i].depth, STDERR_FILENO);
    }
    if (untracedCount.load() > 0) {
        std::fprintf(stderr, "%lld more allocations from further call stacks\n",
                     untracedCount.load());
    }
}

inline void* Allocate(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    Trace(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::size_t alignment) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    Trace(size);
    void* p = nullptr;
    if (posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment,
                       size == 0 ? 1 : size) != 0) {
        throw std::bad_alloc();
    }
    return p;
}
}  // namespace bench

void* operator new(std::size_t size) {
    return bench::Allocate(size);
}
void* operator new[](std::size_t size) {
    return bench::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    bench::Trace(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    bench::Trace(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return bench::AllocateAligned(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return bench::AllocateAligned(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
