#include "game/core/GameState.h"

#include <cstdio>

namespace Korvel {

const char* GameStateName(GameState state) {
    for (const auto& [value, name] : engine::EnumInfo<GameState>::values)
        if (value == state) return name;
    // Not a named state: the value itself, as the enumeration's text would show it.
    static thread_local char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(state));
    return buffer;
}

} // namespace Korvel
