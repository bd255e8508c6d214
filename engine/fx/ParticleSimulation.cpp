#include "engine/fx/ParticleSimulation.h"

#include "engine/fx/ParticleSystem.h"

namespace engine {

void ParticleSimulation::Add(ParticleSystem& system) {
    systems_.Add(&system, system.simulationSlot_);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    systems_.Remove(system.simulationSlot_);
}

std::vector<Particle> ParticleSimulation::TakeArray(size_t capacity) {
    for (auto& [size, arrays] : spare_)
        if (size == capacity && !arrays.empty()) {
            std::vector<Particle> taken = std::move(arrays.back());
            arrays.pop_back();
            return taken;
        }
    return std::vector<Particle>(capacity);
}

void ParticleSimulation::ReturnArray(std::vector<Particle>&& particles) {
    if (particles.empty()) return;
    for (auto& [size, arrays] : spare_)
        if (size == particles.size()) {
            arrays.push_back(std::move(particles));
            return;
        }
    spare_.emplace_back(particles.size(), std::vector<std::vector<Particle>>{});
    spare_.back().second.push_back(std::move(particles));
}

void ParticleSimulation::Advance(Scene&, float scaledDelta, float unscaledDelta) {
    systems_.ForEach([&](ParticleSystem& s) { s.Simulate(s.unscaledTime ? unscaledDelta : scaledDelta); });
}

} // namespace engine
