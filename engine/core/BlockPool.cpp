#include "engine/core/BlockPool.h"

#include <new>

namespace engine::BlockPool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Small blocks come in 16-byte steps; from a cache line up, in whole lines, so that a block of 64
// bytes or more starts on a line and its first bytes (an object's header) share one line.
constexpr size_t kStep = 16;
constexpr size_t kLine = 64;
constexpr size_t kClassCount = kLine / kStep + kLargestBlock / kLine - 1;
constexpr size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// One size: released blocks first, then the untouched rest of its newest chunk.
struct SizeClass {
    FreeBlock* released = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};

constinit SizeClass gClasses[kClassCount];

size_t BlockBytes(size_t size) {
    if (size <= kLine) return size == 0 ? kStep : (size + kStep - 1) / kStep * kStep;
    return (size + kLine - 1) / kLine * kLine;
}

size_t ClassIndex(size_t blockBytes) {
    return blockBytes <= kLine ? blockBytes / kStep - 1 : kLine / kStep + blockBytes / kLine - 2;
}

void* Carve(SizeClass& c, size_t blockBytes) {
    if (static_cast<size_t>(c.end - c.next) < blockBytes) {
        c.next = static_cast<char*>(::operator new (kChunkBytes, std::align_val_t{kLine}));
        c.end = c.next + kChunkBytes / blockBytes * blockBytes;
    }
    void* block = c.next;
    c.next += blockBytes;
    return block;
}

} // namespace

void* Allocate(size_t size) {
    if (!kPooled || size > kLargestBlock) return ::operator new(size);
    const size_t bytes = BlockBytes(size);
    SizeClass& c = gClasses[ClassIndex(bytes)];
    if (FreeBlock* block = c.released) {
        c.released = block->next;
        return block;
    }
    return Carve(c, bytes);
}

void Release(void* block, size_t size) noexcept {
    if (!block) return;
    if (!kPooled || size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = gClasses[ClassIndex(BlockBytes(size))];
    FreeBlock* freed = ::new (block) FreeBlock{c.released};
    c.released = freed;
}

} // namespace engine::BlockPool
