// ProjectileController: one blade. It carries the damage a hit does to an enemy, the spread-shot
// side flags the thrown state reads, the slash effect and the rope that ties it to the runner's
// hand, and shows one of five models according to the level number.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
class Rope;
class RopeConnection;
} // namespace engine

namespace Korvel {

class ProjectileController : public engine::Component {
    TB_COMPONENT(ProjectileController)
public:
    static constexpr int kModelCount = 5;

    bool isGoingLeft = false;
    bool isGoingRight = false;
    std::vector<engine::Object*> bladeBodies;
    int32_t damage = 1;
    engine::ParticleSystem* particleSlashFrenzy = nullptr;

    static void DescribeFields(engine::Fields<ProjectileController>& f);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

    // Ties the rope's far end to trHand (nothing without a rope connection).
    void SetHandTransform(engine::Transform* trHand);
    engine::Rope* GetRope() const { return rope; }
    // The authored rope, for blades built in code (before the blade's creation).
    void AssignRope(engine::Rope* authoredRope) { rope = authoredRope; }

private:
    void CheckWhichSwordIsActive();
    void OnStatsChanged();
    void OnPrepareNewGame(bool bIsRematch);

    engine::Rope* rope = nullptr;
    engine::RopeConnection* rcHand = nullptr;
};

} // namespace Korvel
