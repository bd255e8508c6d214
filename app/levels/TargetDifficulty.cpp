/*
 * Finds a level's kind from its remainder by five and adds that kind's offset to a base climbing
 * from 0.25 at level 16 to 0.6 at level 200.
 */
#include "app/levels/TargetDifficulty.h"

#include <algorithm>

namespace levels {

LevelKind KindOf(int level) {
    if (level % 5 == 0) return LevelKind::Hard;
    if (level % 5 == 1) return LevelKind::Relief;
    return LevelKind::Normal;
}

const char* KindName(LevelKind kind) {
    switch (kind) {
    case LevelKind::Hard:
        return "hard";
    case LevelKind::Relief:
        return "relief";
    default:
        return "normal";
    }
}

double TargetDifficulty(int level) {
    // Level 20 has a rise of 4/184, so d is 0.258, and 0.508 once the hard offset is added.
    const double rise = std::clamp((level - 16) / 184.0, 0.0, 1.0);
    double d = 0.25 + 0.35 * rise;
    if (KindOf(level) == LevelKind::Hard) d += 0.25;
    if (KindOf(level) == LevelKind::Relief) d -= 0.15;
    return std::clamp(d, 0.0, 1.0);
}

} // namespace levels
