// What the level objects (enemies, gates, diamonds) read of the running game: whether the game is
// being played, whether the runner has been set going, and the current level number. Each read is
// safe when the manager it asks is missing (a scene under construction): not playing, not enabled,
// level 0.
#pragma once

#include <cstdint>

namespace Korvel::RunContext {

// GamePhases::IsPlaying() of the state machine: PLAYING or PLAYING_TUTORIAL.
bool IsPlaying();
// PlayerController.bIsEnabled of the scene's runner.
bool RunnerIsEnabled();
// The run record's level number (RunRecord::GetCurrentLevel()).
int32_t LevelNumber();

} // namespace Korvel::RunContext
