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

constexpr size_t kStep = 16;
constexpr size_t kClassCount = kLargestBlock / kStep;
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

size_t ClassIndex(size_t size) {
    return size == 0 ? 0 : (size - 1) / kStep;
}

void* Carve(SizeClass& c, size_t blockBytes) {
    if (static_cast<size_t>(c.end - c.next) < blockBytes) {
        c.next = static_cast<char*>(::operator new(kChunkBytes));
        c.end = c.next + kChunkBytes / blockBytes * blockBytes;
    }
    void* block = c.next;
    c.next += blockBytes;
    return block;
}

} // namespace

void* Allocate(size_t size) {
    if (!kPooled || size > kLargestBlock) return ::operator new(size);
    const size_t index = ClassIndex(size);
    SizeClass& c = gClasses[index];
    if (FreeBlock* block = c.released) {
        c.released = block->next;
        return block;
    }
    return Carve(c, (index + 1) * kStep);
}

void Release(void* block, size_t size) noexcept {
    if (!block) return;
    if (!kPooled || size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = gClasses[ClassIndex(size)];
    FreeBlock* freed = ::new (block) FreeBlock{c.released};
    c.released = freed;
}

} // namespace engine::BlockPool
