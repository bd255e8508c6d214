// Advances every active particle system of a scene once per frame.
#pragma once

#include <vector>

#include "engine/scene/SceneSystem.h"

namespace engine {

class ParticleSystem;

class ParticleSimulation : public SceneSystem {
public:
    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);
    void Advance(Scene& scene, float scaledDelta, float unscaledDelta) override;
    int order() const override { return 20; }

private:
    std::vector<ParticleSystem*> systems_;
    std::vector<ParticleSystem*> scratch_; // a stop action may deactivate systems mid-walk
};

} // namespace engine
