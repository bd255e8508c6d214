// EndLevelEnemyController: on a gauntlet group template. At creation it finds the enemies among
// the group's children; on its first frame, before theirs, it hands them the group's health and
// marks them to drop diamonds.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace Korvel {

class EnemyController;

class EndLevelEnemyController : public engine::Component {
    TB_COMPONENT(EndLevelEnemyController)
public:
    std::vector<EnemyController*> enemies;
    int32_t enemyHealth = 6;

    static void DescribeFields(engine::Fields<EndLevelEnemyController>& f);

    void OnCreate() override;
    void OnFirstFrame() override;
};

} // namespace Korvel
