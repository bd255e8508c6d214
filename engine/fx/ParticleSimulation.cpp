#include "engine/fx/ParticleSimulation.h"

#include <algorithm>

#include "engine/fx/ParticleSystem.h"

namespace engine {

void ParticleSimulation::Add(ParticleSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void ParticleSimulation::Remove(ParticleSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void ParticleSimulation::Advance(Scene&, float scaledDelta, float unscaledDelta) {
    scratch_.assign(systems_.begin(), systems_.end());
    for (ParticleSystem* s : scratch_) {
        if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) continue; // removed meanwhile
        s->Simulate(s->unscaledTime ? unscaledDelta : scaledDelta);
    }
}

} // namespace engine
