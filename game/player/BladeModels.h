// Which of the blade's five models a level shows: the blade looks better as the player progresses.
#pragma once

namespace Korvel {

// Index into ProjectileController::bladeBodies for a level number.
constexpr int BladeModelForLevel(int level) {
    if (level <= 2) return 0;
    if (level <= 5) return 1;
    if (level <= 9) return 2;
    if (level <= 13) return 3;
    return 4;
}

} // namespace Korvel
