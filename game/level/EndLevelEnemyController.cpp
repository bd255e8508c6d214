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

// First frames run in execution order: the group's comes before its enemies', whose own first
// frame then keeps the assigned health.
TB_REGISTER_COMPONENT(EndLevelEnemyController, -50)

void EndLevelEnemyController::DescribeFields(engine::Fields<EndLevelEnemyController>& f) {
    f.Field("enemyHealth", &EndLevelEnemyController::enemyHealth);
}

} // namespace Korvel
