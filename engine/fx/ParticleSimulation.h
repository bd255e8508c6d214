// Advances every active particle system of a scene once per frame, in activation order.
#pragma once

#include "engine/core/SlotList.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class ParticleSystem;

class ParticleSimulation : public SceneSystem {
public:
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Advance(Scene& scene, float scaledDelta, float unscaledDelta) override;
    int order() const override { return 20; }
    size_t count() const { return systems_.count(); }

private:
    // A stop action may deactivate (or destroy) systems while they are advanced.
    SlotList<ParticleSystem> systems_;
};

} // namespace engine
