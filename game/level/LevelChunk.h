// LevelChunk: one row of a level layout, the obstacle templates standing side by side in lanes at
// one point of the run (index = lane, 0 leftmost; an empty entry leaves the lane empty), and the
// extra forward gap placed before the row.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/data/Fields.h"
#include "engine/scene/Forward.h"

namespace Korvel {

struct LevelChunk {
    // The most lanes a row may author.
    static constexpr size_t kMaxLanes = 16;

    std::vector<engine::Object*> obstacleChunks;
    float extraSpace = 0.0f;

    static void DescribeFields(engine::Fields<LevelChunk>& f);
};

} // namespace Korvel
