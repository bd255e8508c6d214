#include "game/level/LevelSpawnerData.h"

#include "engine/data/Codecs.h"

namespace Korvel {

TB_REGISTER_ASSET(LevelSpawnerData)

} // namespace Korvel
