// Counts heap allocations of the whole program: a benchmark includes it once (it replaces the
// global operator new and delete) and reads engine_bench::Allocations() around the measured code.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace engine_bench {
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
[[gnu::noinline]] inline void* CountedAlloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] inline void CountedFree(void* p) noexcept {
    std::free(p);
}
} // namespace engine_bench

[[gnu::noinline]] void* operator new(std::size_t size) {
    return engine_bench::CountedAlloc(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return engine_bench::CountedAlloc(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    engine_bench::CountedFree(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    engine_bench::CountedFree(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    engine_bench::CountedFree(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    engine_bench::CountedFree(p);
}
