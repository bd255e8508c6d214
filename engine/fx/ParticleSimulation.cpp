#include "engine/fx/ParticleSimulation.h"

#include "engine/fx/ParticleSystem.h"

namespace engine {

void ParticleSimulation::Add(ParticleSystem& system) {
    systems_.Add(&system, system.simulationSlot_);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    systems_.Remove(system.simulationSlot_);
}

void ParticleSimulation::Advance(Scene&, float scaledDelta, float unscaledDelta) {
    systems_.ForEach([&](ParticleSystem& s) { s.Simulate(s.unscaledTime ? unscaledDelta : scaledDelta); });
}

} // namespace engine
