#include "game/level/LevelSpawnerData.h"

#include "engine/data/Codecs.h"

namespace Korvel {

TB_REGISTER_ASSET(LevelSpawnerData)

void LevelSpawnerData::DescribeFields(engine::Fields<LevelSpawnerData>& f) {
    // Bounded so that a layout always makes a path of a few hundred thousand points at most and
    // places every obstacle at a finite, representable position.
    f.Field("laneDistance", &LevelSpawnerData::laneDistance, engine::Range{0, 100});
    f.Field("totalExtraSpace", &LevelSpawnerData::totalExtraSpace);
    f.Field("walkLength", &LevelSpawnerData::walkLength, engine::Range{0, 1000});
    f.Field("levelChunks", &LevelSpawnerData::levelChunks, engine::Length{kMaxChunks});
}

} // namespace Korvel
