// The authored fields of LevelChunk.
#include "game/level/LevelChunk.h"

#include "engine/data/Codecs.h"

namespace Korvel {

void LevelChunk::DescribeFields(engine::Fields<LevelChunk>& f) {
    f.Field("obstacleChunks", &LevelChunk::obstacleChunks);
    f.Field("extraSpace", &LevelChunk::extraSpace);
}

} // namespace Korvel
