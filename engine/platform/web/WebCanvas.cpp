#include "engine/platform/web/WebCanvas.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/platform/Focus.h"
#include "engine/render/gl/GlApi.h"

// JavaScript bodies below: kept as written.
// clang-format off
// Sets *flag to 1 whenever the canvas's size on screen changes (a zoom too: it changes the CSS
// pixels the canvas spans) and once at the start, so the
// frame asks the page for the canvas's size only then: asking each frame made the browser work out
// the page's layout each frame. Returns 0 where the browser has no ResizeObserver (then every
// frame asks).
EM_JS(int, tb_canvas_watch_size, (int* flag), {
    HEAP32[flag >> 2] = 1;
    if (typeof ResizeObserver === "undefined") return 0;
    var canvas = document.getElementById("canvas");
    if (!canvas) return 0;
    new ResizeObserver(function () { HEAP32[flag >> 2] = 1; }).observe(canvas);
    return 1;
});
// clang-format on

namespace engine::web {
namespace {

// A CSS selector, by which Emscripten finds the element for the context, the size and the canvas's
// own events.
constexpr const char* kCanvas = "#canvas";

int g_sizeChanged = 1; // set by the page when the canvas's size on screen changes

// The renderer's GL functions are Emscripten's own WebGL2 bindings, looked up by name from the
// renderer's list.
void* GetProc(const char* name) {
// Each entry of the list becomes one if: an entry Clear matches the name "glClear" and returns the
// address of ::glClear. A name outside the list falls through to null.
#define TB_WEB_GL_FUNCTION(ret, function, params)                                                            \
    if (std::strcmp(name, "gl" #function) == 0) return reinterpret_cast<void*>(&::gl##function);
    TB_GL_FUNCTIONS(TB_WEB_GL_FUNCTION)
#undef TB_WEB_GL_FUNCTION
    return nullptr;
}

// The engine's name of a DOM key value ("a", "Escape", "ArrowLeft", " " ...); empty for keys the
// engine does not name.
void KeyName(const char* key, char (&out)[12]) {
    // Starts empty, so each path below that finds no match leaves the "no name" result.
    out[0] = '\0';
    const size_t length = std::strlen(key);
    auto set = [&out](const char* name) {
        // strncpy adds no terminator when the source fills the space, so the last byte is set by
        // hand.
        std::strncpy(out, name, sizeof out - 1);
        out[sizeof out - 1] = '\0';
    };
    // The length is in bytes, so this branch sees only single-byte characters; an accented letter
    // takes two in UTF-8 and ends up without a name. Shift changes the DOM value, so "A" is
    // lowered to "a" and one key keeps one name.
    if (length == 1) {
        const unsigned char c = static_cast<unsigned char>(key[0]);
        if (std::isalpha(c)) {
            out[0] = static_cast<char>(std::tolower(c));
            out[1] = '\0';
        } else if (std::isdigit(c)) {
            out[0] = static_cast<char>(c);
            out[1] = '\0';
        } else if (c == ' ') {
            set("Space");
        }
        return;
    }
    // "F5" parses to 5 and is kept; "F13" parses to 13 and is left empty.
    if (key[0] == 'F' && length <= 3 && std::isdigit(static_cast<unsigned char>(key[1]))) {
        const int n = std::atoi(key + 1);
        if (n >= 1 && n <= 12) set(key);
        return;
    }
    // DOM names on the left, engine names on the right; the right side matches what the SDL window
    // sends, so game code sees the same keys on both.
    static constexpr std::pair<const char*, const char*> kNames[] = {
        {"Escape", "Escape"},  {"Enter", "Return"},     {"Tab", "Tab"},    {"Backspace", "Backspace"},
        {"ArrowLeft", "Left"}, {"ArrowRight", "Right"}, {"ArrowUp", "Up"}, {"ArrowDown", "Down"},
    };
    for (const auto& [dom, name] : kNames)
        if (std::strcmp(key, dom) == 0) set(name);
}

// Handles all four touch events. The primary finger is claimed and given up here, as the event
// arrives, not in PumpEvents: a lift and a new touch within one frame are both queued, in order.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& canvas = *static_cast<WebCanvas*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that merely rest on the screen; only the changed ones belong
        // to this event.
        if (!t.isChanged) continue;
        WebCanvas::QueuedEvent q{};
        q.x = static_cast<float>(t.targetX);
        q.y = static_cast<float>(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // -1 means no finger. A later finger, or one that lands while the mouse button is
            // held, is never queued, and its moves and lift fail the identifier check below.
            if (canvas.primaryFinger != -1 || canvas.mouseDown) continue;
            canvas.primaryFinger = t.identifier;
            q.kind = WebCanvas::EventKind::Down;
        } else if (t.identifier != canvas.primaryFinger) {
            continue;
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            q.kind = WebCanvas::EventKind::Move;
        } else {
            canvas.primaryFinger = -1;
            // A cancel stays distinct from a lift, so PumpEvents can call PointerCancel and the
            // game does not take it for a finished tap.
            q.kind = type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? WebCanvas::EventKind::Cancel
                                                          : WebCanvas::EventKind::Up;
        }
        canvas.Queue(q);
    }
    // Taken: no scrolling, zooming or emulated mouse events. A touchcancel cannot be refused, and
    // asking the browser to would only earn a console warning.
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

// DOM buttons: 0 left, 1 middle, 2 right; the engine's: 0 left, 1 right, 2 middle.
int EngineButton(unsigned short domButton) {
    return domButton == 1 ? 2 : domButton == 2 ? 1 : 0;
}

// The left button acts as the primary pointer and is tracked in mouseDown; the right and middle
// ones are queued as plain buttons, whatever the pointer is doing. Returning EM_TRUE suppresses
// the browser's default action, EM_FALSE leaves it.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& canvas = *static_cast<WebCanvas*>(user);
    WebCanvas::QueuedEvent q{};
    q.x = static_cast<float>(e->targetX);
    q.y = static_cast<float>(e->targetY);
    const int button = EngineButton(e->button);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (button != 0) {
            q.kind = WebCanvas::EventKind::MouseDown;
            q.button = button;
        } else {
            // Pointer already held: the press is swallowed but not queued, so the engine never
            // gets a second PointerDown before the first ends.
            if (canvas.mouseDown || canvas.primaryFinger != -1) return EM_TRUE;
            canvas.mouseDown = true;
            q.kind = WebCanvas::EventKind::Down;
        }
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        // A hovering mouse sends nothing; only drags move the pointer.
        if (!canvas.mouseDown) return EM_FALSE;
        q.kind = WebCanvas::EventKind::Move;
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (button != 0) {
            q.kind = WebCanvas::EventKind::MouseUp;
            q.button = button;
        } else {
            // This handler listens on the whole window, so it also sees releases whose press began
            // elsewhere on the page; those are left to the page.
            if (!canvas.mouseDown) return EM_FALSE;
            canvas.mouseDown = false;
            q.kind = WebCanvas::EventKind::Up;
        }
        break;
    default:
        return EM_FALSE;
    }
    canvas.Queue(q);
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    if (e->repeat) return EM_FALSE;
    WebCanvas::QueuedEvent q{};
    q.kind = WebCanvas::EventKind::Key;
    KeyName(e->key, q.key);
    // Letters were lowered by KeyName, so a capital F can only start a function key; the F key
    // itself arrives as "f" and passes.
    if (q.key[0] == '\0' || q.key[0] == 'F') return EM_FALSE; // the browser keeps F5, F11, F12 ...
    static_cast<WebCanvas*>(user)->Queue(q);
    // Taking the key stops the page from scrolling on the arrows or Space and from moving its
    // focus on Tab.
    return EM_TRUE;
}

// Serves both focus and blur; the type tells which one came.
EM_BOOL OnWindowFocus(int type, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebCanvas*>(user)->QueueFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

// Installs the page's input and focus handlers for target, or removes them all (null).
void SetCallbacks(WebCanvas* target) {
    const bool on = target != nullptr;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_touchstart_callback(kCanvas, target, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_touchmove_callback(kCanvas, target, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_touchend_callback(kCanvas, target, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_touchcancel_callback(kCanvas, target, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_mousedown_callback(kCanvas, target, EM_FALSE, on ? OnMouse : nullptr);
    emscripten_set_mousemove_callback(kCanvas, target, EM_FALSE, on ? OnMouse : nullptr);
    // On the window, not the canvas: a drag may end outside the canvas, and a missed release would
    // leave mouseDown set and block every later press.
    emscripten_set_mouseup_callback(window, target, EM_FALSE, on ? OnMouse : nullptr);
    // A canvas gets key events only when it has the page's focus, so the window listens instead.
    emscripten_set_keydown_callback(window, target, EM_FALSE, on ? OnKey : nullptr);
    emscripten_set_focus_callback(window, target, EM_FALSE, on ? OnWindowFocus : nullptr);
    emscripten_set_blur_callback(window, target, EM_FALSE, on ? OnWindowFocus : nullptr);
}

} // namespace

// Focus changes share the queue with the input, so a press before a loss of focus is also applied
// before it. The flag travels in the button field.
void WebCanvas::QueueFocus(bool focused) {
    QueuedEvent q{};
    q.kind = EventKind::Focus;
    q.button = focused ? 1 : 0;
    Queue(q);
}

WebCanvas::~WebCanvas() {
    // The handlers must go first: they hold this pointer, and an event after destruction would
    // write to freed memory.
    SetCallbacks(nullptr);
    if (context_) emscripten_webgl_destroy_context(context_);
}

// The page makes this context while the game downloads (web/index.html) and the game takes it as
// made: its attributes and first drawing size there are these.
bool WebCanvas::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
        error = "this browser offers no WebGL2 context";
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    if (const char* missing = gl::LoadFunctions(&GetProc)) {
        error = std::string("WebGL2 lacks ") + missing;
        return false;
    }
    const auto text = [](gl::GLenum name) {
        const gl::GLubyte* s = gl::GetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    glDescription_ = text(gl::VERSION) + " (" + text(gl::RENDERER) + ")";

    SetCallbacks(this);
    queue_.reserve(64);
    watchingSize_ = tb_canvas_watch_size(&g_sizeChanged) != 0;
    RefreshSize();
    return true;
}

double WebCanvas::FullPixelRatio() {
    // At most two device pixels per CSS pixel: a 3x phone screen would triple the fill work for
    // little that shows.
    return std::clamp(emscripten_get_device_pixel_ratio(), 1.0, 2.0);
}

void WebCanvas::SetPixelRatioCap(double cap) {
    ratioCap_ = cap;
    g_sizeChanged = 1;
}

void WebCanvas::RefreshSize() {
    if (watchingSize_ && !g_sizeChanged) return;
    g_sizeChanged = 0;
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    cssW_ = cssW > 0.0 ? cssW : 1.0;
    cssH_ = cssH > 0.0 ? cssH : 1.0;
    const double ratio = std::clamp(ratioCap_, 1.0, FullPixelRatio());
    const int w = std::max(1, static_cast<int>(std::lround(cssW_ * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH_ * ratio)));
    if (w != drawW_ || h != drawH_) {
        drawW_ = w;
        drawH_ = h;
        emscripten_set_canvas_element_size(kCanvas, w, h);
    }
    Input::SetScreenSize(Vec2(static_cast<float>(drawW_), static_cast<float>(drawH_)));
}

void WebCanvas::PumpEvents() {
    // Comes first so that the scale below and the screen size known to Input agree for this
    // frame's events.
    RefreshSize();
    // Uses the rounded buffer size, not the ratio, so the canvas's far edge maps exactly to the
    // buffer's: 720 / 360 gives 2, and x = 100 becomes 200.
    const float sx = static_cast<float>(drawW_ / cssW_);
    const float sy = static_cast<float>(drawH_ / cssH_);
    for (const QueuedEvent& e : queue_) {
        switch (e.kind) {
        case EventKind::Down:
            Input::PointerDown(e.x * sx, e.y * sy);
            break;
        case EventKind::Move:
            Input::PointerMove(e.x * sx, e.y * sy);
            break;
        case EventKind::Up:
            Input::PointerUp();
            break;
        case EventKind::Cancel:
            Input::PointerCancel();
            break;
        case EventKind::MouseDown:
            Input::MouseButtonDown(e.button);
            break;
        case EventKind::MouseUp:
            Input::MouseButtonUp(e.button);
            break;
        case EventKind::Key:
            Input::KeyPressed(e.key);
            break;
        case EventKind::Focus:
            Focus::Set(e.button != 0);
            break;
        }
    }
    // Each event is applied once; clearing keeps the vector's storage for the next frame.
    queue_.clear();
}

} // namespace engine::web
