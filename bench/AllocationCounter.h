#pragma once
// Counts every allocation of the benchmark program, so a benchmark can report allocations per
// iteration. Include it from exactly one source of a program (each benchmark is one source).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <new>

// The counting operators pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

inline size_t g_allocations = 0;

void* operator new(size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

inline void reportAllocations(benchmark::State& state, size_t before) {
    state.counters["allocs/iter"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
