#include "game/core/LevelManager.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "game/core/GameMotor.h"

namespace Korvel {

void LevelManager::OnCreate() {
    // The hub and the record are added first so that their subscriptions to the game's events
    // come before this manager's and everybody else's.
    controller = object().AddComponent<LevelController>();
    datas = object().AddComponent<LevelData>();
}

void LevelManager::OnFirstFrame() {
    GameMotor* motor = GameMotor::Instance();
    if (!motor) return;
    motor->SetState(GameState::INITIALIZED);
    // Starting the game raises the prepare event on the way, so the subscription from OnActivate
    // must already be in place for the first level to be built.
    motor->StartGameInstantly(false);
}

TB_REGISTER_SINGLETON(LevelManager, 0)

} // namespace Korvel
