// Storage of the focus events.
#include "engine/platform/Focus.h"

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

void Focus::Set(bool focused) {
    if (focused == g_focused) return;
    g_focused = focused;
    if (focused)
        OnFocusGained().Raise();
    else
        OnFocusLost().Raise();
}

} // namespace engine
