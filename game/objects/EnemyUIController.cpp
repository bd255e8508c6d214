#include "game/objects/EnemyUIController.h"

#include "engine/locale/Locale.h"

#include <string>

#include "engine/data/Codecs.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/scene/Object.h"
#include "game/objects/EnemyController.h"

namespace Korvel {

void EnemyUIController::DescribeFields(engine::Fields<EnemyUIController>& f) {
    f.Field("enemyHealthText", &EnemyUIController::enemyHealthText);
}

void EnemyUIController::OnCreate() {
    enemy = object().GetComponent<EnemyController>();
}

void EnemyUIController::OnFirstFrame() {
    if (enemy && enemyHealthText)
        enemyHealthText->SetText(engine::locale::Locale::Number(enemy->healthPoint));
}

void EnemyUIController::UpdateHealthText(int32_t hp) {
    if (enemyHealthText) enemyHealthText->SetText(engine::locale::Locale::Number(hp < 0 ? 0 : hp));
}

// After the enemy in every moment. First frames run in activation order, so the enemy's template
// lists EnemyController before this label keeper: the label then shows the health the enemy settled on.
TB_REGISTER_COMPONENT(EnemyUIController, 10)

} // namespace Korvel
