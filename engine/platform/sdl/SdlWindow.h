// The desktop window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is
// all the driver offers), portrait 540x960 by default, resizable, high-DPI aware, vsync, F11 for
// fullscreen. Each frame it pumps SDL's events into engine::Input (the left mouse button and the
// first real finger are the primary touch; SDL's synthetic touch/mouse duplicates are off), the
// focus into engine::Focus and the close button into quitRequested(). A window that only shows a
// run (a replay) keeps its events from the game instead: PumpViewerEvents hands back the keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/sdl/GlDriverWarmUp.h"
#include "engine/platform/sdl/HeapWarmUp.h"

struct SDL_Window;

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Tetherblade";
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool fullscreen = false;
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Initialises SDL video (connects to the display); false with a message when there is none.
    bool StartVideo(std::string& error);
    // Starts the video if that was not done, creates the window (hidden) and the GL context and
    // loads the GL functions. Touches nothing of the engine's state: the input hears of the
    // window at Show.
    bool Open(const WindowOptions& options, std::string& error);
    // Puts the window on screen and gives its size to engine::Input (unless it is a viewer's).
    void Show(bool sizeToInput = true);
    void Close();

    // Feeds this frame's events to engine::Input (call after Input::BeginFrame).
    void PumpEvents();
    // The viewer's pump: only the close button, resizing and F11 act; the names of the keys pressed
    // are appended to keys. Nothing reaches engine::Input or engine::Focus.
    void PumpViewerEvents(std::vector<std::string>& keys);
    void Present();
    void ToggleFullscreen();
    // The window's icon (title bar, task switcher): width x height RGBA pixels, top row first.
    void SetIcon(int width, int height, const std::vector<uint8_t>& rgba);

    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // The framebuffer size in pixels (larger than the window size on high-DPI screens).
    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }
    // Framebuffer pixels per window point (1 but on high-DPI screens).
    double pixelRatio() const { return winW_ > 0 ? static_cast<double>(drawW_) / winW_ : 1.0; }
    bool isGles() const { return gles_; }
    std::string glDescription() const { return glDescription_; }
    SDL_Window* handle() const { return window_; }

private:
    void RefreshSize();
    Vec2 ToPixels(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawW_ = 0, drawH_ = 0, winW_ = 0, winH_ = 0;
    bool videoStarted_ = false;
    bool gles_ = false;
    bool quit_ = false;
    bool sizeToInput_ = true;
    bool mouseDown_ = false;
    long long primaryFinger_ = -1;
    bool fingerDown_ = false;
    std::string glDescription_;
    GlDriverWarmUp driverWarmUp_;
    HeapWarmUp heapWarmUp_;
};

} // namespace engine::sdl
