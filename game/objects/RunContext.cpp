#include "game/objects/RunContext.h"

#include "game/hub/GameMotor.h"
#include "game/hub/LevelData.h"
#include "game/hub/LevelManager.h"
#include "game/player/PlayerController.h"

namespace Korvel::RunContext {

bool IsPlaying() {
    GameMotor* motor = GameMotor::Instance();
    return motor && motor->IsPlaying();
}

bool RunnerIsEnabled() {
    PlayerController* player = PlayerController::Instance();
    return player && player->bIsEnabled;
}

int32_t LevelNumber() {
    LevelManager* level = LevelManager::Instance();
    return level && level->datas ? level->datas->nLevelNumber : 0;
}

} // namespace Korvel::RunContext
