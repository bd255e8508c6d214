// Loads the X display's GL driver on a second thread while SDL starts its video. Loading and
// binding the driver's shared libraries is most of what making the first GL window costs; SDL's
// video start before it is mostly reading the keyboard's tables. Asking GLX for the screen's
// configurations on a display connection of its own loads the driver, which then stays loaded for
// SDL's window. Nothing of the engine is touched; without an X display, libX11 or libGL (a
// Wayland session) it does nothing, as it does in sanitizer builds.
#pragma once

#include <thread>

namespace engine::sdl {

class GlDriverWarmUp {
public:
    GlDriverWarmUp() = default;
    ~GlDriverWarmUp();
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

    // Starts the thread when DISPLAY names an X display (before SDL_InitSubSystem).
    void Start();
    // Waits for the thread and closes its connection (once SDL's own GL context exists, so the
    // driver stays loaded).
    void Finish();

private:
    std::thread thread_;
    void* display_ = nullptr; // the connection of its own (an Xlib Display)
    void* x11_ = nullptr;     // libX11, for closing it
};

} // namespace engine::sdl
