/*
 * Registers the level layout as an asset type and binds its spacing values and chunk list to field
 * names; the chunks describe their own fields in LevelChunk.
 */
#include "game/level/LevelSpawnerData.h"

#include "engine/data/Codecs.h"

namespace Korvel {

TB_REGISTER_ASSET(LevelSpawnerData)

void LevelSpawnerData::DescribeFields(engine::Fields<LevelSpawnerData>& f) {
    f.Field("laneDistance", &LevelSpawnerData::laneDistance);
    f.Field("totalExtraSpace", &LevelSpawnerData::totalExtraSpace);
    f.Field("walkLength", &LevelSpawnerData::walkLength);
    f.Field("levelChunks", &LevelSpawnerData::levelChunks);
}

} // namespace Korvel
