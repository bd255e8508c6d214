// SDL2 window, GL context and event translation.
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Focus.h"
#include "engine/render/gl/GlApi.h"

namespace engine::sdl {
namespace {

// The key names engine::Input knows; empty for keys the game never asks about.
std::string KeyName(SDL_Keycode key) {
    // SDL's letter keycodes are the unshifted characters in one run, so the offset from SDLK_a
    // gives a lower-case name whether or not Shift is held.
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // Built by appending: GCC 12's -O3 inlining of "F" + to_string trips a false -Wrestrict.
        std::string name = "F";
        // SDLK_F5 lies 4 after SDLK_F1 and becomes "F5". F11 does not get this far: both pumps
        // take it for fullscreen first.
        name += std::to_string(1 + (key - SDLK_F1));
        return name;
    }
    switch (key) {
    case SDLK_ESCAPE:
        return "Escape";
    case SDLK_SPACE:
        return "Space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "Return";
    case SDLK_TAB:
        return "Tab";
    case SDLK_BACKSPACE:
        return "Backspace";
    case SDLK_LEFT:
        return "Left";
    case SDLK_RIGHT:
        return "Right";
    case SDLK_UP:
        return "Up";
    case SDLK_DOWN:
        return "Down";
    default:
        return {};
    }
}

// Gives SDL's lookup the signature the GL loaders take; it is used once a context is current.
void* GetProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

} // namespace

SdlWindow::~SdlWindow() {
    Close();
}

// Returns at once after a success. A failure leaves videoStarted_ false, so a later call tries
// again.
bool SdlWindow::StartVideo(std::string& error) {
    if (videoStarted_) return true;
    // A touch is a touch and a click is a click: no synthetic events in either direction, so a tap
    // on a touch screen is handled once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // Both start before SDL does: the driver loads while SDL_InitSubSystem runs, and the heap
    // thread just waits for its Begin. If the start fails, that thread is let go and joined by
    // HeapWarmUp's destructor.
    driverWarmUp_.Start();
    heapWarmUp_.Start();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to a driver that draws nowhere; a game nobody can see would
    // only burn a core. Asked for by name (SDL_VIDEODRIVER), it is still allowed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        // Undoes the init above, so a failed start leaves no subsystem reference behind and a
        // later try begins afresh.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); use --headless";
        return false;
    }
    heapWarmUp_.Begin(); // after SDL's start, which may fork
    videoStarted_ = true;
    return true;
}

// Window and context belong to this object as soon as they are made: if loading the GL functions
// fails, they stay until Close or the destructor frees them.
bool SdlWindow::Open(const WindowOptions& options, std::string& error) {
    if (!StartVideo(error)) return false;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                          {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    // TB_GLES=1 asks for the phone's API first, to check the shaders the web and phone builds use.
    if (const char* es = SDL_getenv("TB_GLES"); es && es[0] == '1') std::swap(attempts[0], attempts[1]);
    // SDL chooses the window's pixel format from the attributes set before it is created, so each
    // attempt sets its own and makes a new window. The reset keeps the forward-compatible flag of
    // the desktop attempt from carrying over into the ES one.
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        if (!a.gles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (!window_) continue;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = a.gles;
            break;
        }
        // This window was made for the attributes that just failed. Clearing the pointer also lets
        // the check after the loop see that no attempt succeeded.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    // SDL_GetError describes the last attempt made, not the first.
    if (!window_ || !context_) {
        error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    // The function loading, swap interval and strings below all work on the current context.
    SDL_GL_MakeCurrent(window_, context_);
    driverWarmUp_.Finish(); // the driver is SDL's too now
    if (const char* missing = gl::LoadFunctions(&GetProc)) {
        error = std::string("OpenGL function missing: ") + missing;
        return false;
    }
    gl::LoadTargetFunctions(&GetProc); // without them frames go straight to the window
    // Adaptive vsync where supported, else plain vsync; without it the loop paces itself.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Set explicitly, as a driver's own default may be to wait for the display.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    // glGetString may return null, which std::string must not be built from.
    auto str = [](gl::GLenum name) {
        const auto* s = gl::GetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    glDescription_ = str(gl::VERSION) + " / " + str(gl::RENDERER);
    SDL_GameControllerEventState(SDL_ENABLE);
    return true;
}

// Needs an open window and four bytes per pixel, so 64x64 takes at least 16384 bytes; anything
// less leaves the icon as it was. The cast comes first so that the product is computed in size_t
// and not in int.
void SdlWindow::SetIcon(int width, int height, const std::vector<uint8_t>& rgba) {
    if (!window_ || width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return;
    // The surface borrows the vector's pixels without copying or writing them, hence the
    // const_cast; freeing it leaves them with the caller. RGBA32 means the bytes R, G, B, A in
    // memory order on any machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface); // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

// Needs a window from Open. The flag is stored before RefreshSize, which reads it now and at every
// later resize.
void SdlWindow::Show(bool sizeToInput) {
    sizeToInput_ = sizeToInput;
    SDL_ShowWindow(window_);
    RefreshSize();
}

// The context goes before the window it was made for. The cleared pointers make a second call,
// such as the destructor's, do nothing.
void SdlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

// Keeps both sizes, as mouse positions come in window points and drawing is in pixels. Where no
// drawable size is reported, the window's size stands in and the ratio becomes 1.
void SdlWindow::RefreshSize() {
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    if (drawW_ <= 0 || drawH_ <= 0) {
        drawW_ = winW_;
        drawH_ = winH_;
    }
    if (sizeToInput_) Input::SetScreenSize(Vec2(static_cast<float>(drawW_), static_cast<float>(drawH_)));
}

// Unlike PumpEvents, this passes on the repeats of a held key, and Alt+Return arrives as plain
// "Return".
void SdlWindow::PumpViewerEvents(std::vector<std::string>& keys) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
        } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                 e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            RefreshSize();
        } else if (e.type == SDL_KEYDOWN) {
            if (e.key.keysym.sym == SDLK_F11) {
                ToggleFullscreen();
            } else if (std::string name = KeyName(e.key.keysym.sym); !name.empty()) {
                keys.push_back(std::move(name));
            }
        }
    }
}

// A window 540 points wide with 1080 pixels to draw has a scale of 2, so x = 100 becomes 200.
// Before the first RefreshSize the widths are 0 and the scale is 1.
Vec2 SdlWindow::ToPixels(float x, float y) const {
    const float sx = winW_ > 0 ? static_cast<float>(drawW_) / static_cast<float>(winW_) : 1.0f;
    const float sy = winH_ > 0 ? static_cast<float>(drawH_) / static_cast<float>(winH_) : 1.0f;
    return {x * sx, y * sy};
}

// SDL's desktop fullscreen flag contains the plain fullscreen bit, so the test holds for either
// mode. The size is read again at once, without waiting for the resize event.
void SdlWindow::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    RefreshSize();
}

// Mouse and finger share one primary pointer: mouseDown_ and fingerDown_ are never both set, as
// each press is refused while the other holds. A release is forwarded just when its own press was,
// which keeps PointerDown and PointerUp paired.
void SdlWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                RefreshSize();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                // A finger or button held while switching away is cancelled with the focus.
                mouseDown_ = fingerDown_ = false;
                // With both flags already cleared, a release that arrives after the switch is not
                // forwarded as a PointerUp.
                Focus::Set(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                Focus::Set(true);
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN: {
            // A held key counts as one press, and holding F11 toggles once.
            if (e.key.repeat) break;
            // Tested before the key is named, so the Return of Alt+Return does not also reach the
            // game.
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                ToggleFullscreen();
                break;
            }
            std::string name = KeyName(e.key.keysym.sym);
            if (!name.empty()) Input::KeyPressed(name);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            // A second guard beside the hints set in StartVideo: a mouse event SDL made from a
            // touch would double the finger's own.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (fingerDown_) break; // a finger already holds the primary touch
                Vec2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                mouseDown_ = true;
                Input::PointerDown(p.x, p.y);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                // The engine numbers right 1 and middle 2, while SDL has middle 2 and right 3.
                // These buttons bypass the primary pointer and its flags.
                Input::MouseButtonDown(1);
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                Input::MouseButtonDown(2);
            }
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT) {
                // No press is held: it was refused while a finger was down, or dropped when the
                // focus went.
                if (!mouseDown_) break;
                mouseDown_ = false;
                Input::PointerUp();
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                Input::MouseButtonUp(1);
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                Input::MouseButtonUp(2);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            // Moves go through without a button held too, so the game can follow a hovering mouse;
            // while a finger holds the pointer the mouse may not drag it away.
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
            Vec2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Input::PointerMove(p.x, p.y);
            break;
        }
        case SDL_FINGERDOWN: {
            if (fingerDown_ || mouseDown_) break; // only the first finger steers
            fingerDown_ = true;
            // Motion and release are matched against this id, so further fingers neither move nor
            // end the touch.
            primaryFinger_ = static_cast<long long>(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so they are scaled by the
            // drawable size and skip ToPixels: 0.5 of 1080 pixels is 540.
            Input::PointerDown(e.tfinger.x * static_cast<float>(drawW_),
                               e.tfinger.y * static_cast<float>(drawH_));
            break;
        }
        case SDL_FINGERMOTION:
            if (fingerDown_ && static_cast<long long>(e.tfinger.fingerId) == primaryFinger_)
                Input::PointerMove(e.tfinger.x * static_cast<float>(drawW_),
                                   e.tfinger.y * static_cast<float>(drawH_));
            break;
        case SDL_FINGERUP:
            // Lifting another finger changes nothing. Once the primary one is up, a finger still
            // resting on the screen does not take over; the next new touch does.
            if (fingerDown_ && static_cast<long long>(e.tfinger.fingerId) == primaryFinger_) {
                fingerDown_ = false;
                Input::PointerUp();
            }
            break;
        default:
            break;
        }
    }
}

// With a swap interval set, this may block until the display's refresh and so paces the loop.
void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

} // namespace engine::sdl
