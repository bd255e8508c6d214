/*
 * Keeps the systems with work in a list sorted by activation number and lets them come and go
 * while it is walked. Add hands out the number, Wake lists a system, Remove blanks its entry, and
 * Advance simulates the entries, then closes the blanks and merges in the systems woken meanwhile.
 * A system's busy_ flag covers both the list and the waiting woken_, so it is never queued twice.
 * Apart from that, spare_ passes particle arrays from destroyed systems to new ones.
 */
#include "engine/fx/ParticleSimulation.h"

#include "engine/fx/ParticleSystem.h"

#include <algorithm>

namespace engine {

void ParticleSimulation::Add(ParticleSystem& system) {
    if (system.activeOrder_ != ParticleSystem::kNotActive) return;
    system.activeOrder_ = nextOrder_++;
    ++active_;
    if (!system.idle()) Wake(system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    if (system.activeOrder_ == ParticleSystem::kNotActive) return;
    if (system.busy_) {
        // A blanked entry keeps its order, so the list stays sorted for this search. A system
        // still waiting in woken_ has no entry here, hence the pointer check and the erase below.
        const auto at = std::lower_bound(busy_.begin(), busy_.end(), system.activeOrder_,
                                         [](const Busy& b, uint64_t order) { return b.order < order; });
        if (at != busy_.end() && at->system == &system) at->system = nullptr;
        std::erase(woken_, &system);
        system.busy_ = false;
    }
    system.activeOrder_ = ParticleSystem::kNotActive;
    --active_;
}

void ParticleSimulation::Wake(ParticleSystem& system) {
    if (system.busy_ || system.activeOrder_ == ParticleSystem::kNotActive) return;
    system.busy_ = true;
    // Inserting now would shift entries under Advance's index, so the system waits and is
    // simulated from the next Advance on.
    if (walking_)
        woken_.push_back(&system);
    else
        Insert(system);
}

void ParticleSimulation::Insert(ParticleSystem& system) {
    // Usually the newest system: its place is at the end.
    const auto at = std::upper_bound(busy_.begin(), busy_.end(), system.activeOrder_,
                                     [](uint64_t order, const Busy& b) { return order < b.order; });
    busy_.insert(at, Busy{system.activeOrder_, &system});
}

size_t ParticleSimulation::busyCount() const {
    size_t n = woken_.size();
    for (const Busy& b : busy_)
        n += b.system ? 1 : 0;
    return n;
}

std::vector<Particle> ParticleSimulation::TakeArray(size_t capacity) {
    // Only an exact size matches: a spare array of 64 does not serve a request for 32.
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
    walking_ = true;
    const size_t n = busy_.size();
    for (size_t i = 0; i < n; ++i) {
        ParticleSystem* s = busy_[i].system;
        if (!s) continue;
        s->Simulate(s->unscaledTime ? unscaledDelta : scaledDelta);
        // The entry is compared before s is used, because a blanked entry can mean that s no
        // longer exists.
        if (busy_[i].system == s && s->idle()) { // a stop action may have taken it out already
            s->busy_ = false;
            busy_[i].system = nullptr;
        }
    }
    walking_ = false;
    std::erase_if(busy_, [](const Busy& b) { return b.system == nullptr; });
    for (ParticleSystem* s : woken_)
        Insert(*s);
    woken_.clear();
}

} // namespace engine
