// Memory for what the scene creates and destroys by the thousand (objects, components and their
// short lists): blocks of fixed sizes (16-byte steps up to a cache line, whole lines above), carved
// in order from 64 KiB chunks, with the released blocks of each size kept in a list for the next
// request of that size. What is created together lies together in memory, what a cleared level
// releases is reused by the next one without going back to the system, and a request or a release
// costs a few instructions. Chunks are kept for the life of the program. One thread at a time (the
// game's). Requests above kLargestBlock go to the general heap, and so does every request in a build
// with AddressSanitizer, which then still sees each block.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::BlockPool {

constexpr size_t kLargestBlock = 1024; // bytes; blocks are 16-byte aligned, from 64 bytes line-aligned

void* Allocate(size_t size);
// size is the one given to Allocate.
void Release(void* block, size_t size) noexcept;

} // namespace engine::BlockPool

namespace engine {

// A standard allocator on the block pool, for the short lists an object keeps (its components, a
// transform's children): they then lie with the objects and are reused like them.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { BlockPool::Release(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

template <class T> using PoolVector = std::vector<T, PoolAllocator<T>>;

} // namespace engine
