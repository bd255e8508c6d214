// Advances the busy particle systems of a scene once per frame, in activation order, and keeps the
// particle arrays of systems that went away for the next ones of the same capacity: a level
// rebuilt every game takes its effects' arrays from the level before instead of from the heap.
// A system is busy from the moment it plays or emits until it has stopped with no particle left;
// the idle ones, most effects of a level at any time, cost the frame nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/fx/Particle.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class ParticleSystem;

class ParticleSimulation : public SceneSystem {
public:
    // An activated system takes its place in the order; a deactivated one leaves it.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    // The system has something to do from now on.
    void Wake(ParticleSystem& system);
    void Advance(Scene& scene, float scaledDelta, float unscaledDelta) override;
    int order() const override { return 20; }
    size_t count() const { return active_; }
    size_t busyCount() const;

    // An array of capacity particles (their values are left over from an earlier system).
    std::vector<Particle> TakeArray(size_t capacity);
    void ReturnArray(std::vector<Particle>&& particles);

private:
    struct Busy {
        uint64_t order;         // activation order: the place in the walk
        ParticleSystem* system; // null once it left while the list was walked
    };
    void Insert(ParticleSystem& system);

    // By activation order. A stop action may deactivate (or destroy) systems while they are
    // advanced: those leave a hole, closed after the walk; systems woken meanwhile wait for it.
    std::vector<Busy> busy_;
    std::vector<ParticleSystem*> woken_;
    bool walking_ = false;
    uint64_t nextOrder_ = 0;
    size_t active_ = 0;
    // Spare arrays by capacity; there are only a few distinct capacities.
    std::vector<std::pair<size_t, std::vector<std::vector<Particle>>>> spare_;
};

} // namespace engine
