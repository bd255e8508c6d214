// The runner's links to the level's objects and to the object pool: the attack animation of an
// enemy it runs into, whether a gate is a special gate, and taking and returning blades. Kept in
// one place so that the player code reads the level objects and the pool through four calls. They
// are defined in game/level/PlayerLinks.cpp, above the objects and the pool, so that player/
// includes neither.
#pragma once

#include <string>

namespace engine {
class Animator;
class Object;
} // namespace engine

namespace Korvel::PlayerLinks {

// The animator of the EnemyController on object, nullptr when there is none.
engine::Animator* EnemyAnimatorOf(engine::Object& object);
// The gate's isSpecialGate flag (false without a GateController).
bool IsSpecialGate(engine::Object& object);
// PoolingManager.GetPooledObject(layer, tag): a free pooled copy, returned inactive, or nullptr.
engine::Object* GetPooledObject(const std::string& layer, const std::string& tag);
// PoolingManager.ReleasePooledObject(object, scaleDown).
void ReleasePooledObject(engine::Object& object, bool scaleDown);

} // namespace Korvel::PlayerLinks
