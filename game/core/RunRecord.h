// RunRecord: what the subsystems below the hubs read of the record of the current game (LevelData,
// game/hub): the level number. LevelData holds it, and Current() answers the live record, the same
// one LevelManager exposes as `datas`.
#pragma once

#include <cstdint>

namespace Korvel {

class RunRecord {
public:
    // The live LevelData of the running scene, nullptr while there is none; defined by LevelData
    // (game/hub/LevelData.cpp), which the lower folders' code links with but never includes.
    static RunRecord* Current();

    // The level number of the current game, chosen by LevelData for each new game.
    int32_t nLevelNumber = 0;

    int GetCurrentLevel() const { return nLevelNumber; }

protected:
    ~RunRecord() = default;
};

} // namespace Korvel
