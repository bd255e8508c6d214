// Until the level objects and the pool are part of the build, the links fall back to doing
// nothing (no enemy animator, no special gate, no pooled blade).
#include "game/player/PlayerLinks.h"

#include "engine/scene/Object.h"

#if __has_include("game/objects/EnemyController.h")
#include "game/objects/EnemyController.h"
#define TB_PLAYER_HAS_ENEMY 1
#endif
#if __has_include("game/objects/GateController.h")
#include "game/objects/GateController.h"
#define TB_PLAYER_HAS_GATE 1
#endif
#if __has_include("game/level/PoolingManager.h")
#include "game/level/PoolingManager.h"
#define TB_PLAYER_HAS_POOL 1
#endif

namespace Korvel::PlayerLinks {

engine::Animator* EnemyAnimatorOf(engine::Object& object) {
#ifdef TB_PLAYER_HAS_ENEMY
    if (auto* enemy = object.GetComponent<EnemyController>()) return enemy->enemyAnimator;
#endif
    (void)object;
    return nullptr;
}

bool IsSpecialGate(engine::Object& object) {
#ifdef TB_PLAYER_HAS_GATE
    if (auto* gate = object.GetComponent<GateController>()) return gate->isSpecialGate;
#endif
    (void)object;
    return false;
}

engine::Object* GetPooledObject(const std::string& layer, const std::string& tag) {
#ifdef TB_PLAYER_HAS_POOL
    if (auto* pool = PoolingManager::Instance()) return pool->GetPooledObject(layer, tag);
#endif
    (void)layer;
    (void)tag;
    return nullptr;
}

void ReleasePooledObject(engine::Object& object, bool scaleDown) {
#ifdef TB_PLAYER_HAS_POOL
    if (auto* pool = PoolingManager::Instance()) {
        pool->ReleasePooledObject(&object, scaleDown);
        return;
    }
#endif
    (void)scaleDown;
    object.SetActive(false);
}

} // namespace Korvel::PlayerLinks
