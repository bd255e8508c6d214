/*
 * Asks for the current manager anew on each call and keeps no pointer, so an answer follows a
 * manager that appears or goes away between calls.
 */
#include "game/objects/RunContext.h"

#include "game/core/GamePhases.h"
#include "game/core/RunRecord.h"
#include "game/player/PlayerController.h"

namespace Korvel::RunContext {

bool IsPlaying() {
    GamePhases* phases = GamePhases::Current();
    return phases && phases->IsPlaying();
}

bool RunnerIsEnabled() {
    PlayerController* player = PlayerController::Instance();
    return player && player->bIsEnabled;
}

int32_t LevelNumber() {
    const RunRecord* record = RunRecord::Current();
    return record ? record->GetCurrentLevel() : 0;
}

} // namespace Korvel::RunContext
