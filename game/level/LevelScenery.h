// LevelScenery: what the level's own pieces (the spawner, the gauntlet, the colour setters) use of
// the level lifecycle (LevelManager, game/hub): the holder the level is built under, the colour
// theme chosen for this game with the collectible colours it allows, and the event raised after a
// theme is applied. LevelManager holds it, and Current() answers its live instance.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Forward.h"
#include "game/core/Delegate.h"
#include "game/level/LevelTheme.h"

namespace Korvel {

class LevelScenery {
public:
    // The live LevelManager of the running scene, nullptr while there is none; defined by LevelManager
    // (game/hub/LevelManager.cpp), which the lower folders' code links with but never includes.
    static LevelScenery* Current();

    using OnThemeSetDelegate = void();

    // Raised after a theme has been applied.
    EventOf<OnThemeSetDelegate> OnThemeSet;

    engine::Transform* trLevelEnvironmentHolder = nullptr;
    LevelTheme chosenlevelTheme;
    std::vector<int32_t> collectibleColorIndexes;

protected:
    ~LevelScenery() = default;
};

} // namespace Korvel
