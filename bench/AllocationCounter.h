// Counts heap allocations of the whole program: a benchmark includes it once (it replaces the
// global operator new and delete, the over-aligned ones included) and reads
// engine_bench::Allocations() around the measured code.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace engine_bench {
// A running total that frees never lower, so a measurement is the difference between two reads.
// Relaxed order is enough: threads must not lose counts, but no other data depends on the number.
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
[[gnu::noinline]] inline void* CountedAlloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] inline void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // For example, 100 bytes aligned to 64 give (100 + 63) / 64 * 64 = 128. A size of 0 rounds to
    // 0, and the next line then asks for one whole alignment unit.
    const std::size_t rounded = (size + a - 1) / a * a; // aligned_alloc takes whole multiples
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] inline void CountedFree(void* p) noexcept {
    // free() takes blocks from both malloc and aligned_alloc, so every delete below can share this
    // function; null does nothing.
    std::free(p);
}
} // namespace engine_bench

// These replacements may not be inline, so a second source file of the same program including this
// header would define them twice and fail to link.
[[gnu::noinline]] void* operator new(std::size_t size) {
    return engine_bench::CountedAlloc(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return engine_bench::CountedAlloc(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    return engine_bench::CountedAlignedAlloc(size, align);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align) {
    return engine_bench::CountedAlignedAlloc(size, align);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    engine_bench::CountedFree(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept {
    engine_bench::CountedFree(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    engine_bench::CountedFree(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    engine_bench::CountedFree(p);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    engine_bench::CountedFree(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    engine_bench::CountedFree(p);
}
// The sized forms ignore the size, since free() needs only the pointer.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    engine_bench::CountedFree(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    engine_bench::CountedFree(p);
}
