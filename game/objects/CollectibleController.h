// CollectibleController: a diamond, lying in a chunk or revealed by a dying enemy. When the runner
// runs into it while the game is played, its value times the current income is added to the run's
// diamonds (LevelController.DiamondIncreased) and its body shrinks away. The diamond stays active
// with its trigger on, and its value is replaced by the scaled one: touching it again adds the value
// scaled once more.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
} // namespace engine

namespace Korvel {

class CollectibleController : public engine::Component {
    TB_COMPONENT(CollectibleController)
public:
    static constexpr const char* strLayerPlayer = "Player";

    int32_t nLayerPlayer = -1;

    engine::Object* collectibleBody = nullptr;
    // The value; a dying enemy adds its bonus to it.
    int32_t diamondToGive = 1;
    engine::ParticleSystem* diamondCollectParticle = nullptr;
    engine::ParticleSystem* diamondIdleParticle = nullptr;

    static void DescribeFields(engine::Fields<CollectibleController>& f);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Korvel
