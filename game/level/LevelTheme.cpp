// The authored fields of LevelTheme.
#include "game/level/LevelTheme.h"

#include "engine/data/Codecs.h"

namespace Korvel {

void LevelTheme::DescribeFields(engine::Fields<LevelTheme>& f) {
    f.Field("acolGroundColors", &LevelTheme::acolGroundColors);
    f.Field("acolSkyboxColors", &LevelTheme::acolSkyboxColors);
    // Main and rim colours are paired by position: PropertyBlockColorSetter reads both with one
    // index, so reordering one palette means reordering the other. A missing rim entry falls back
    // to a derived colour.
    f.Field("acolCollectibleMainColors", &LevelTheme::acolCollectibleMainColors);
    f.Field("acolCollectibleRimColors", &LevelTheme::acolCollectibleRimColors);
    f.Field("acolObstacleColors", &LevelTheme::acolObstacleColors);
    f.Field("acolGateFrameColors", &LevelTheme::acolGateFrameColors);
}

} // namespace Korvel
