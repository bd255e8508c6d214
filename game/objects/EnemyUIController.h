// EnemyUIController: keeps the health label above an enemy. It shows the enemy's health on its
// first frame (after the enemy has settled its health) and whenever the enemy is hit; it never
// shows a negative number.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class TextMeshLabel;
} // namespace engine

namespace Korvel {

class EnemyController;

class EnemyUIController : public engine::Component {
    TB_COMPONENT(EnemyUIController)
public:
    engine::TextMeshLabel* enemyHealthText = nullptr;
    EnemyController* enemy = nullptr;

    static void DescribeFields(engine::Fields<EnemyUIController>& f);

    void OnCreate() override;
    void OnFirstFrame() override;

    // Shows hp in decimal, 0 when hp is negative.
    void UpdateHealthText(int32_t hp);
};

} // namespace Korvel
