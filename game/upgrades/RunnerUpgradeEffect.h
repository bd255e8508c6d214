// RunnerUpgradeEffect: what a sale plays on the runner, the runner's upgrade particle effect. The
// runner (PlayerController, game/player) holds it as its authored field `upgradeParticles`, and
// Current() answers its live instance, so the upgrades play it without including the runner.
#pragma once

namespace engine {
class ParticleSystem;
} // namespace engine

namespace Korvel {

class RunnerUpgradeEffect {
public:
    // The live PlayerController of the running scene, nullptr while there is none; defined by
    // PlayerController (game/player/PlayerController.cpp), which the lower folders' code links with but never
    // includes.
    static RunnerUpgradeEffect* Current();

    engine::ParticleSystem* upgradeParticles = nullptr;

protected:
    ~RunnerUpgradeEffect() = default;
};

} // namespace Korvel
