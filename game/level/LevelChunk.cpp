// The authored fields of LevelChunk, with the bounds that keep a level's length and width finite.
#include "game/level/LevelChunk.h"

#include "engine/data/Codecs.h"

namespace Korvel {

void LevelChunk::DescribeFields(engine::Fields<LevelChunk>& f) {
    f.Field("obstacleChunks", &LevelChunk::obstacleChunks, engine::Length{kMaxLanes});
    f.Field("extraSpace", &LevelChunk::extraSpace, engine::Range{0, 1000});
}

} // namespace Korvel
