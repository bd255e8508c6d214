// The per-frame input state the game reads: touches, mouse buttons, the pointer position, keys
// pressed this frame, the screen size and the hook through which the UI answers "is this point over
// an element". Platforms feed it (BeginFrame, then Pointer*/KeyPressed) before the scene's frame.
//
// Coordinates are screen pixels with the origin at the top left, x to the right and y down; the
// normalised position is the same point divided by the screen size (0..1). On every platform the
// left mouse button is also the first touch (finger id 0), so the game plays like on a phone.
//
// A touch that begins over the UI belongs to the UI until it lifts: the game's reads (touches and
// mouse button 0) do not see it at all, even when it goes down and up within one frame, so a tap
// on a button never throws, steers or starts a run. The UI reads the primary pointer through the
// Pointer* queries, whoever owns it. A cancelled touch (the platform took it away: a call, a
// system gesture, focus loss) ends without a release: the game sees phase Canceled, never an up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};           // pixels
    Vec2 normalizedPosition{0.0f}; // 0..1 of the screen size
    Vec2 deltaPosition{0.0f};      // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMouseButtons = 3;

    // --- what the game reads ---
    static int touchCount();
    // The i-th touch of this frame (0 <= i < touchCount()); a default touch otherwise.
    static Touch GetTouch(int index);

    // Button 0 left, 1 right, 2 middle: went down this frame / is held / went up this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // The game's most recent touch was cancelled by the platform (no release came), until the next
    // touch begins: a paused game that resumes still knows its aim was interrupted.
    static bool touchWasCanceled();

    // --- what the UI reads: the primary pointer, whoever owns it ---
    static bool PointerWentDown();
    static bool PointerHeld();
    static bool PointerWentUp();
    static bool PointerCanceled();
    // The primary pointer went down over the UI and has not been gone for a whole frame since.
    static bool pointerOwnedByUi();

    // A key went down this frame. Names: "a".."z", "0".."9", "Escape", "Space", "Return", "F1".."F12",
    // "Tab", "Backspace", "Left", "Right", "Up", "Down".
    static bool GetKeyDown(std::string_view name);
    // Some key went down this frame (platforms report presses, not releases, so a key counts in the
    // frame it goes down).
    static bool anyKeyDown();

    static Vec2 screenSize();
    static void SetScreenSize(Vec2 pixels);

    // The UI installs its hit test here; without one no point is over the UI.
    static void SetUiHitTest(std::function<bool(Vec2 screenPoint)> hitTest);
    static bool IsPointerOverUi(Vec2 screenPoint);

    // Frames begun (BeginFrame calls) since the program started; never reset. Answers that hold for
    // one frame of input are kept against it.
    static uint64_t frameNumber();

    // --- what platforms feed ---
    // Starts a frame: a touch that ended last frame is gone, one that began or moved becomes
    // stationary, and the this-frame flags (button down/up, keys) are cleared.
    static void BeginFrame();
    // The primary pointer (first finger and left mouse button), in pixels.
    static void PointerDown(float x, float y);
    static void PointerMove(float x, float y);
    static void PointerUp();
    // The platform took the primary pointer away: it ends with no release (no button-up).
    static void PointerCancel();
    // Other mouse buttons (1 right, 2 middle); button 0 goes through Pointer*.
    static void MouseButtonDown(int button);
    static void MouseButtonUp(int button);
    static void KeyPressed(std::string_view name);

    // Back to no touch, no buttons, no keys, no hook, the default screen size (tests, runner start).
    static void Reset();
};

} // namespace engine
