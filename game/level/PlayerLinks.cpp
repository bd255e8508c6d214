/*
 * Lets callers that hold only an engine object ask about its enemy or gate component, and forwards
 * pool requests to the live pool.
 */
#include "game/player/PlayerLinks.h"

#include "engine/scene/Object.h"
#include "game/level/PoolingManager.h"
#include "game/objects/EnemyController.h"
#include "game/objects/GateController.h"

namespace Korvel::PlayerLinks {

// nullptr means either no enemy component or an enemy without an animator.
engine::Animator* EnemyAnimatorOf(engine::Object& object) {
    auto* enemy = object.GetComponent<EnemyController>();
    return enemy ? enemy->enemyAnimator : nullptr;
}

bool IsSpecialGate(engine::Object& object) {
    auto* gate = object.GetComponent<GateController>();
    return gate && gate->isSpecialGate;
}

engine::Object* GetPooledObject(const std::string& layer, const std::string& tag) {
    PoolingManager* pool = PoolingManager::Instance();
    return pool ? pool->GetPooledObject(layer, tag) : nullptr;
}

// Without a pool the object is only deactivated, and scaleDown has no effect.
void ReleasePooledObject(engine::Object& object, bool scaleDown) {
    if (PoolingManager* pool = PoolingManager::Instance())
        pool->ReleasePooledObject(&object, scaleDown);
    else
        object.SetActive(false);
}

} // namespace Korvel::PlayerLinks
