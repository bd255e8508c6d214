// LevelTheme: one colour theme of a level, five palettes of 8-bit colours (ground, sky,
// collectible main and rim, obstacle), and the gate frames' colour (its first entry; a theme without
// one leaves the frames as they are). The themes are authored on LevelManager, which picks one per
// game; the palettes become floating-point colours when handed to materials, fog or renderers.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"

namespace Korvel {

struct LevelTheme {
    std::vector<engine::Color32> acolGroundColors;
    std::vector<engine::Color32> acolSkyboxColors;
    std::vector<engine::Color32> acolCollectibleMainColors;
    std::vector<engine::Color32> acolCollectibleRimColors;
    std::vector<engine::Color32> acolObstacleColors;
    std::vector<engine::Color32> acolGateFrameColors;

    // An entry with no colour at all (an unset slot of the theme list).
    bool IsEmpty() const {
        return acolGroundColors.empty() && acolSkyboxColors.empty() && acolCollectibleMainColors.empty() &&
               acolCollectibleRimColors.empty() && acolObstacleColors.empty() && acolGateFrameColors.empty();
    }

    static void DescribeFields(engine::Fields<LevelTheme>& f);
};

} // namespace Korvel
