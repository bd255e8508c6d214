// The platform-fed input as a stream of events, for whoever needs to see exactly what reached the
// game (the session's recording): every pointer, button, key, focus and screen-size call a
// platform makes on engine::Input and engine::Focus is handed to one listener, in order, before
// it takes effect. What those calls do among themselves (a focus loss cancelling the finger) is not
// handed on again: the one event that caused it is enough to replay it.
#pragma once

#include <string_view>

namespace engine {

struct InputEvent {
    enum class Kind { Down, Move, Up, Cancel, ButtonDown, ButtonUp, Key, Focus, Screen };
    Kind kind = Kind::Down;
    float x = 0.0f, y = 0.0f; // pixels (Down, Move), or the screen's size (Screen)
    int button = 0;           // ButtonDown, ButtonUp
    std::string_view key;     // Key
    bool focused = false;     // Focus
};

using InputListener = void (*)(const InputEvent& event, void* user);

// One listener at a time; null stops listening. The engine scope's reset clears it.
void SetInputListener(InputListener listener, void* user);
// Called by engine::Input and engine::Focus.
void NotifyInput(const InputEvent& event);

// Holds notifications back while it lives (an input call made by another input call).
class InputNotifyMute {
public:
    InputNotifyMute();
    ~InputNotifyMute();
    InputNotifyMute(const InputNotifyMute&) = delete;
    InputNotifyMute& operator=(const InputNotifyMute&) = delete;
};

} // namespace engine
