// The campaign's designed difficulty for the levels past the authored ones: a slow rise over the
// campaign, a harder level every fifth and a relief level after each hard one (0 easy .. 1 hard).
// The generator starts a level's knobs from it; the tune searches around it.
#pragma once

#include <string>

namespace levels {

enum class LevelKind { Normal, Hard, Relief };

LevelKind KindOf(int level);
const char* KindName(LevelKind kind);
double TargetDifficulty(int level);

} // namespace levels
