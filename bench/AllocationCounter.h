#pragma once
// Counts every allocation of the benchmark program, so a benchmark can report allocations per
// iteration. Include it from exactly one source of a program (each benchmark is one source).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// The counting operators pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

inline size_t g_allocations = 0;
// Bytes held through new on every thread, and the most since resetPeakBytes(): what a piece of
// work needs at its peak (its scratch), beside what it keeps.
inline std::atomic<size_t> g_liveBytes{0}, g_peakBytes{0};

inline void* counted(void* p) {
    if (!p) return p;
    const size_t now = g_liveBytes += malloc_usable_size(p);
    size_t peak = g_peakBytes;
    while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now)) {
    }
    return p;
}
inline void uncounted(void* p) {
    if (p) g_liveBytes -= malloc_usable_size(p);
    std::free(p);
}
inline void resetPeakBytes() { g_peakBytes = g_liveBytes.load(); }

void* operator new(size_t n) {
    ++g_allocations;
    if (void* p = counted(std::malloc(n ? n : 1))) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return counted(std::malloc(n ? n : 1));
}
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete(void* p, size_t) noexcept { uncounted(p); }

inline void reportAllocations(benchmark::State& state, size_t before) {
    state.counters["allocs/iter"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
