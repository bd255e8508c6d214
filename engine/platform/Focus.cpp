// Storage of the focus events.
#include "engine/platform/Focus.h"

#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"

namespace engine {
namespace {
bool g_focused = true;
}

Event<>& Focus::OnFocusLost() {
    static Event<> e;
    return e;
}

Event<>& Focus::OnFocusGained() {
    static Event<> e;
    return e;
}

bool Focus::hasFocus() {
    return g_focused;
}

void Focus::Reset() {
    g_focused = true;
}

void Focus::Set(bool focused) {
    NotifyInput({.kind = InputEvent::Kind::Focus, .focused = focused});
    if (focused == g_focused) return;
    g_focused = focused;
    // A finger held while the window or page goes away is taken away with it, as phones cancel it.
    // The cancel follows from this event, so it is not handed on as one of its own.
    if (!focused) {
        const InputNotifyMute mute;
        Input::PointerCancel();
    }
    if (focused)
        OnFocusGained().Raise();
    else
        OnFocusLost().Raise();
}

} // namespace engine
