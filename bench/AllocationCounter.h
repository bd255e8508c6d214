// Counts heap allocations of the whole program: benchmarks include it once (it replaces the global
// operator new) and read engine_bench::Allocations() around the measured code.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace engine_bench {
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
} // namespace engine_bench

void* operator new(std::size_t size) {
    engine_bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
