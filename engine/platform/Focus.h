// The window's focus as the game sees it: the desktop and web platforms raise OnFocusLost when the
// player switches away (the game pauses itself) and OnFocusGained when they come back. Headless
// runs never raise either.
#pragma once

#include "engine/core/Event.h"

namespace engine {

class Focus {
public:
    static Event<>& OnFocusLost();
    static Event<>& OnFocusGained();
    static bool hasFocus();
    // Platform side: records the state and raises the matching event when it changes.
    static void Set(bool focused);
    // Focused again without raising anything (the engine scope's reset).
    static void Reset();
};

} // namespace engine
