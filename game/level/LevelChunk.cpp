// The authored fields of LevelChunk, with the bounds that keep a level's length and width finite.
// A row may stand a little before the spawner's start (a gap down to -10, less than a row's own
// walk): the first level puts its first enemy there, where a first tap's throw meets it.
#include "game/level/LevelChunk.h"

#include "engine/data/Codecs.h"

namespace Korvel {

void LevelChunk::DescribeFields(engine::Fields<LevelChunk>& f) {
    f.Field("obstacleChunks", &LevelChunk::obstacleChunks, engine::Length{kMaxLanes});
    f.Field("extraSpace", &LevelChunk::extraSpace, engine::Range{-10, 1000});
}

} // namespace Korvel
