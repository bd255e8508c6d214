#include "engine/platform/sdl/HeapWarmUp.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::sdl {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TB_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(TB_HEAP_SANITIZED)
constexpr bool kEnabled = false;
#elif defined(__GLIBC__)
constexpr bool kEnabled = true;
#else
constexpr bool kEnabled = false;
#endif

constexpr size_t kBlock = size_t{1} << 20;
constexpr size_t kBlocks = 24; // what the first frame allocates on the main thread, with room
constexpr size_t kPage = 4096;

} // namespace

HeapWarmUp::~HeapWarmUp() {
    Finish();
}

void HeapWarmUp::Start() {
    if (!kEnabled || thread_.joinable()) return;
    try {
        thread_ = std::thread([this] {
            go_.acquire();
            Release();
        });
    } catch (const std::system_error&) {
        // No second thread: Begin takes no blocks.
    }
}

void HeapWarmUp::Begin() {
    if (!thread_.joinable() || begun_) return;
    begun_ = true;
#if defined(__GLIBC__)
    // Where glibc's own adjustment of the two ends up once large blocks have come and gone: blocks
    // up to 32 MiB come from the heap (the driver's texture storage among them, and these blocks),
    // and the heap is given back to the system above 64 MiB free at its top.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    blocks_.reserve(kBlocks);
    for (size_t i = 0; i < kBlocks; ++i)
        if (void* block = std::malloc(kBlock)) blocks_.push_back(block);
    std::sort(blocks_.begin(), blocks_.end(), std::less<void*>());
    go_.release();
}

void HeapWarmUp::Release() {
    // In address order, each given back as soon as it is in place: the heap is served from its
    // low end, so the main thread finds the first blocks while the later ones are being written.
    for (void*& block : blocks_) {
        auto* bytes = static_cast<volatile unsigned char*>(block);
        for (size_t at = 0; at < kBlock; at += kPage)
            bytes[at] = 0;
        std::free(block);
        block = nullptr;
    }
}

void HeapWarmUp::Finish() {
    if (!thread_.joinable()) return;
    if (!begun_) {
        begun_ = true; // nothing to write: the thread only ends
        go_.release();
    }
    thread_.join();
    blocks_.clear();
}

} // namespace engine::sdl
