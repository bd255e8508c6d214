// Advances every active particle system of a scene once per frame, in activation order, and keeps
// the particle arrays of systems that went away for the next ones of the same capacity: a level
// rebuilt every game takes its effects' arrays from the level before instead of from the heap.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/SlotList.h"
#include "engine/fx/Particle.h"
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

    // An array of capacity particles (their values are left over from an earlier system).
    std::vector<Particle> TakeArray(size_t capacity);
    void ReturnArray(std::vector<Particle>&& particles);

private:
    // A stop action may deactivate (or destroy) systems while they are advanced.
    SlotList<ParticleSystem> systems_;
    // Spare arrays by capacity; there are only a few distinct capacities.
    std::vector<std::pair<size_t, std::vector<std::vector<Particle>>>> spare_;
};

} // namespace engine
