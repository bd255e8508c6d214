// Faults in, on a second thread, the heap the main thread fills while it makes the window's GL
// context, builds the first program and uploads the atlas (some 20 MiB, nearly all of it pages
// the process never touched: each one costs the thread that touches it first a page fault).
// Blocks of the main thread's heap are taken on the main thread, written page by page on the
// second one and given back to the allocator, which then serves the main thread from memory in
// place. With glibc only; nothing in sanitizer builds, whose allocator is their own.
#pragma once

#include <semaphore>
#include <thread>
#include <vector>

namespace engine::sdl {

class HeapWarmUp {
public:
    HeapWarmUp() = default;
    ~HeapWarmUp();
    HeapWarmUp(const HeapWarmUp&) = delete;
    HeapWarmUp& operator=(const HeapWarmUp&) = delete;

    // Makes the second thread, which waits for Begin. Called before SDL's video starts: making a
    // thread while the GL driver is being loaded on another one can take milliseconds.
    void Start();
    // On the main thread once SDL's video has started (it may fork, and a page written before a
    // fork is faulted again at its next write): takes the blocks and lets the thread write them.
    void Begin();
    // Waits for the second thread (every block is back with the allocator then).
    void Finish();

private:
    // Writes a byte on each page of every block and frees it (on the second thread).
    void Release();

    std::vector<void*> blocks_;
    std::thread thread_;
    std::binary_semaphore go_{0};
    bool begun_ = false;
};

} // namespace engine::sdl
