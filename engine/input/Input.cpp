/*
 * Keeps one process-wide input state that platform calls write and that the game and the UI read
 * through separate queries. A platform calls BeginFrame, which ages the touch and clears the
 * one-frame flags, and then feeds events, which set those flags again for the frame. Each feeding
 * call notifies the input listener before it changes anything. The game's touch and button queries
 * hide the primary pointer while the UI owns it, whereas the Pointer queries read the same flags
 * unfiltered.
 */
#include "engine/input/Input.h"

#include "engine/input/InputEvents.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

constexpr Vec2 kDefaultScreen{1080.0f, 1920.0f}; // a portrait phone

struct InputState {
    Vec2 screen = kDefaultScreen;
    bool touchActive = false;  // the primary touch exists this frame
    bool uiOwned = false;      // it began over the UI: the game's reads do not see it
    bool canceled = false;     // it was cancelled this frame
    bool lastCanceled = false; // the game's latest touch ended by a cancel
    Touch touch;
    Vec2 pointer{0.0f};
    bool held[Input::kMouseButtons] = {};
    bool down[Input::kMouseButtons] = {};
    bool up[Input::kMouseButtons] = {};
    std::vector<std::string> keys; // pressed this frame
    std::function<bool(Vec2)> uiHitTest;
};

InputState& State() {
    static InputState state;
    return state;
}

// Kept outside InputState so that Reset leaves it running: an answer cached against a frame number
// can't match a later frame by accident.
uint64_t g_inputFrames = 0;

bool ValidButton(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}

// With the default 1080 by 1920 screen, pixel (540, 480) becomes (0.5, 0.25). A zero or negative
// side gives 0 instead of a division by zero.
Vec2 Normalised(Vec2 pixels) {
    const Vec2 size = State().screen;
    return {size.x > 0.0f ? pixels.x / size.x : 0.0f, size.y > 0.0f ? pixels.y / size.y : 0.0f};
}

// Button 0 is the primary pointer: hidden from the game while the UI owns it.
bool GameSees(int button) {
    return ValidButton(button) && !(button == 0 && State().uiOwned);
}

} // namespace

int Input::touchCount() {
    const InputState& s = State();
    return s.touchActive && !s.uiOwned ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const InputState& s = State();
    if (index == 0 && s.touchActive && !s.uiOwned) return s.touch;
    // A default touch has phase Began, so callers need touchCount to tell it from a real one.
    return Touch{};
}

bool Input::GetMouseButtonDown(int button) {
    return GameSees(button) && State().down[button];
}
bool Input::GetMouseButton(int button) {
    return GameSees(button) && State().held[button];
}
bool Input::GetMouseButtonUp(int button) {
    return GameSees(button) && State().up[button];
}
bool Input::touchWasCanceled() {
    return State().lastCanceled;
}

bool Input::PointerWentDown() {
    return State().down[0];
}
bool Input::PointerHeld() {
    return State().held[0];
}
bool Input::PointerWentUp() {
    return State().up[0];
}
bool Input::PointerCanceled() {
    return State().canceled;
}
bool Input::pointerOwnedByUi() {
    return State().uiOwned;
}
Vec2 Input::mousePosition() {
    return State().pointer;
}

bool Input::GetKeyDown(std::string_view name) {
    const auto& keys = State().keys;
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

bool Input::anyKeyDown() {
    return !State().keys.empty();
}

Vec2 Input::screenSize() {
    return State().screen;
}

void Input::SetScreenSize(Vec2 pixels) {
    NotifyInput({.kind = InputEvent::Kind::Screen, .x = pixels.x, .y = pixels.y});
    InputState& s = State();
    s.screen = pixels;
    // The pixel position stays as it was, but its share of the screen depends on the size and is
    // worked out again.
    s.touch.normalizedPosition = Normalised(s.touch.position);
}

void Input::SetUiHitTest(std::function<bool(Vec2)> hitTest) {
    State().uiHitTest = std::move(hitTest);
}

bool Input::IsPointerOverUi(Vec2 screenPoint) {
    const InputState& s = State();
    return s.uiHitTest ? s.uiHitTest(screenPoint) : false;
}

uint64_t Input::frameNumber() {
    return g_inputFrames;
}

void Input::BeginFrame() {
    ++g_inputFrames;
    InputState& s = State();
    if (s.touchActive) {
        // An ended touch stays readable for the rest of its frame and goes here. Ownership is
        // dropped here too and not in PointerUp, since otherwise the game would see the release of
        // a tap on the UI.
        if (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled) {
            s.touchActive = false;
            s.uiOwned = false;
        } else {
            s.touch.phase = TouchPhase::Stationary;
            s.touch.deltaPosition = Vec2(0.0f);
        }
    }
    for (int b = 0; b < kMouseButtons; ++b)
        s.down[b] = s.up[b] = false;
    s.canceled = false;
    s.keys.clear();
}

void Input::PointerDown(float x, float y) {
    NotifyInput({.kind = InputEvent::Kind::Down, .x = x, .y = y});
    InputState& s = State();
    s.pointer = {x, y};
    // Ownership is settled where the finger lands, once for the whole touch.
    if (!s.held[0]) {
        // A repeated down while the button is held skips this, so it neither changes the owner nor
        // counts as a new press.
        s.uiOwned = IsPointerOverUi(s.pointer);
        s.lastCanceled = false;
        s.down[0] = true;
    }
    s.held[0] = true;
    s.touchActive = true;
    s.touch.fingerId = 0;
    s.touch.position = s.pointer;
    s.touch.normalizedPosition = Normalised(s.pointer);
    s.touch.deltaPosition = Vec2(0.0f);
    s.touch.phase = TouchPhase::Began;
}

void Input::PointerMove(float x, float y) {
    NotifyInput({.kind = InputEvent::Kind::Move, .x = x, .y = y});
    InputState& s = State();
    const Vec2 to{x, y};
    s.pointer = to;
    if (!s.touchActive || s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled) return;
    // A finger that went down this frame keeps its Began phase and a zero delta.
    if (s.touch.phase != TouchPhase::Began) {
        // Several moves can arrive in one frame, so their steps add up: from x 10 to 14 and then
        // to 20 gives 4 + 6 = 10. This needs the old position, which is overwritten only below.
        s.touch.deltaPosition += to - s.touch.position;
        s.touch.phase = TouchPhase::Moved;
    }
    s.touch.position = to;
    s.touch.normalizedPosition = Normalised(to);
}

void Input::PointerUp() {
    NotifyInput({.kind = InputEvent::Kind::Up});
    InputState& s = State();
    // A release without a press before it reports no button-up. After a cancel held is already
    // false, so a late up from the platform stays silent.
    if (s.held[0]) s.up[0] = true;
    s.held[0] = false;
    if (s.touchActive) s.touch.phase = TouchPhase::Ended;
}

void Input::PointerCancel() {
    NotifyInput({.kind = InputEvent::Kind::Cancel});
    InputState& s = State();
    if (!s.held[0] && !s.touchActive) return;
    s.held[0] = false;
    // A press that began in this same frame is withdrawn, so nobody acts on a touch the platform
    // took away.
    s.down[0] = false;
    s.canceled = true;
    // Cancelling a touch the UI owned says nothing about the game's aim, so the game's flag is
    // left alone.
    if (!s.uiOwned) s.lastCanceled = true;
    if (s.touchActive) s.touch.phase = TouchPhase::Canceled;
}

void Input::MouseButtonDown(int button) {
    NotifyInput({.kind = InputEvent::Kind::ButtonDown, .button = button});
    if (!ValidButton(button)) return;
    InputState& s = State();
    // Only the change from released to held counts as a press; a repeated down for a held button
    // sets no flag.
    if (!s.held[button]) s.down[button] = true;
    s.held[button] = true;
}

void Input::MouseButtonUp(int button) {
    NotifyInput({.kind = InputEvent::Kind::ButtonUp, .button = button});
    if (!ValidButton(button)) return;
    InputState& s = State();
    if (s.held[button]) s.up[button] = true;
    s.held[button] = false;
}

void Input::KeyPressed(std::string_view name) {
    NotifyInput({.kind = InputEvent::Kind::Key, .key = name});
    InputState& s = State();
    // A key reported twice in one frame is listed once.
    if (!GetKeyDown(name)) s.keys.emplace_back(name);
}

void Input::Reset() {
    SetInputListener(nullptr, nullptr);
    State() = InputState{};
}

} // namespace engine
