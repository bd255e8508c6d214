/*
 * Gets libGL loaded on a worker thread by querying GLX over a private X connection. Start launches
 * the worker, and Finish joins it and closes that connection. The worker writes x11_ and display_
 * without a lock, so they are read only after the join.
 */
#include "engine/platform/sdl/GlDriverWarmUp.h"

#include <cstdlib>
#include <dlfcn.h>
#include <string_view>

namespace engine::sdl {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TB_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(TB_SANITIZED)
constexpr bool kEnabled = false; // the sanitizers would report the driver's own allocations
#elif defined(__linux__)
constexpr bool kEnabled = true;
#else
constexpr bool kEnabled = false;
#endif

using OpenDisplayFn = void* (*)(const char*);
using CloseDisplayFn = int (*)(void*);
using DefaultScreenFn = int (*)(void*);
using FreeFn = int (*)(void*);
using GetFbConfigsFn = void** (*)(void*, int, int*);

// A library that failed to load also yields null, so the worker's single check covers missing
// libraries and missing functions alike.
template <typename Fn> Fn Symbol(void* library, const char* name) {
    return library ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
}

} // namespace

void GlDriverWarmUp::Start() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER"); // when SDL is told to use another than X11
    // An empty DISPLAY counts as unset. The joinable() test matters because assigning over a
    // running std::thread terminates the program.
    if (!kEnabled || thread_.joinable() || !display || !*display ||
        (driver && std::string_view(driver) != "x11"))
        return;
    thread_ = std::thread([this] {
        // Both stay open: SDL opens the same libraries for its window.
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        const auto openDisplay = Symbol<OpenDisplayFn>(x11_, "XOpenDisplay");
        const auto defaultScreen = Symbol<DefaultScreenFn>(x11_, "XDefaultScreen");
        const auto xFree = Symbol<FreeFn>(x11_, "XFree");
        const auto fbConfigs = Symbol<GetFbConfigsFn>(gl, "glXGetFBConfigs");
        if (!openDisplay || !defaultScreen || !xFree || !fbConfigs) return;
        display_ = openDisplay(nullptr);
        if (!display_) return;
        int count = 0;
        // The query itself is the point: the list goes unused and is handed straight back to Xlib.
        if (void** list = fbConfigs(display_, defaultScreen(display_), &count)) xFree(list);
    });
}

GlDriverWarmUp::~GlDriverWarmUp() {
    Finish();
}

// May run again, as it does when the destructor follows an explicit call: the joined thread is no
// longer joinable and display_ is null.
void GlDriverWarmUp::Finish() {
    if (thread_.joinable()) thread_.join();
    if (display_)
        if (const auto close = Symbol<CloseDisplayFn>(x11_, "XCloseDisplay")) close(display_);
    display_ = nullptr;
}

} // namespace engine::sdl
