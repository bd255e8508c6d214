// FeedbackEvents: the moments of play that sounds and hit effects answer, raised where they happen
// (a throw, a blade back in hand, a blade cutting an enemy, a diamond picked up, a gate passed, the
// runner stopped by an enemy). The game's rules never listen to them; authored feedback components
// (sound cues, hit numbers, the loss panel's explanation) do, so that no rule plays an effect itself.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Forward.h"
#include "game/core/Delegate.h"
#include "game/core/GateType.h"

namespace Korvel {

struct EnemyHit {
    engine::Object* enemy = nullptr; // the enemy's object, alive during the raise
    engine::Vec3 position{0.0f};     // the enemy's place in the world
    int32_t damage = 0;              // health points the cut took
    int32_t healthLeft = 0;          // 0 or below: the cut killed it
    bool gauntlet = false;           // one of the gauntlet's enemies past the finish
    bool killed() const { return healthLeft <= 0; }
};

class FeedbackEvents {
public:
    using OnBladeThrownDelegate = void();
    using OnBladeReturnedDelegate = void();
    using OnEnemyHitDelegate = void(const EnemyHit& hit);
    using OnDiamondPickedDelegate = void(const engine::Vec3& position);
    using OnGatePassedDelegate = void(GateType kind);
    // The runner ran into a standing enemy and the run is lost; where that enemy stands.
    using OnRunnerKilledDelegate = void(const engine::Vec3& enemyPosition);

    static EventOf<OnBladeThrownDelegate>& OnBladeThrown();
    static EventOf<OnBladeReturnedDelegate>& OnBladeReturned();
    static EventOf<OnEnemyHitDelegate>& OnEnemyHit();
    static EventOf<OnDiamondPickedDelegate>& OnDiamondPicked();
    static EventOf<OnGatePassedDelegate>& OnGatePassed();
    static EventOf<OnRunnerKilledDelegate>& OnRunnerKilled();
};

} // namespace Korvel
