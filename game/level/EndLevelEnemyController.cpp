#include "game/level/EndLevelEnemyController.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "game/objects/EnemyController.h"

namespace Korvel {

void EndLevelEnemyController::OnCreate() {
    enemies.clear();
    object().GetComponentsInChildren<EnemyController>(enemies, true);
}

void EndLevelEnemyController::OnFirstFrame() {
    for (EnemyController* enemy : enemies) {
        if (!enemy) continue;
        enemy->healthPoint = enemyHealth;
        enemy->willDropCollectible = true;
    }
}

// The group sits on the root of its template, so it is activated, and takes its first frame, before
// the enemies below it: their own first frame then keeps the assigned health.
TB_REGISTER_COMPONENT(EndLevelEnemyController, -50)

} // namespace Korvel
