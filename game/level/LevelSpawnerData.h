// LevelSpawnerData: the authored layout of one level, an ordered list of chunks (first nearest the
// start) with the lane and walk spacing. totalExtraSpace is recomputed by every spawn.
#pragma once

#include <vector>

#include "engine/scene/Asset.h"
#include "game/level/LevelChunk.h"

namespace Korvel {

class LevelSpawnerData : public engine::Asset {
    TB_ASSET(LevelSpawnerData)
public:
    float laneDistance = 2.0f;
    float totalExtraSpace = 0.0f;
    float walkLength = 20.0f;
    std::vector<LevelChunk> levelChunks;

    // The most rows a layout may author.
    static constexpr size_t kMaxChunks = 1000;

    static void DescribeFields(engine::Fields<LevelSpawnerData>& f);
};

} // namespace Korvel
