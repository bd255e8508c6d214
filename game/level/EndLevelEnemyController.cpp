#include "game/level/EndLevelEnemyController.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"

// The enemies' component belongs to game/objects; until it is in the tree the group only keeps
// its health (the assignment below compiles in once the header exists).
#if __has_include("game/objects/EnemyController.h")
#include "game/objects/EnemyController.h"
#define KORVEL_HAS_ENEMY_CONTROLLER 1
#endif

namespace Korvel {

void EndLevelEnemyController::OnCreate() {
    enemies.clear();
#ifdef KORVEL_HAS_ENEMY_CONTROLLER
    object().GetComponentsInChildren<EnemyController>(enemies, true);
#endif
}

void EndLevelEnemyController::OnFirstFrame() {
#ifdef KORVEL_HAS_ENEMY_CONTROLLER
    for (EnemyController* enemy : enemies) {
        if (!enemy) continue;
        enemy->healthPoint = enemyHealth;
        enemy->willDropCollectible = true;
    }
#endif
}

// Runs before the enemies so that their own first frame keeps the assigned health.
TB_REGISTER_COMPONENT(EndLevelEnemyController, -50)

} // namespace Korvel
