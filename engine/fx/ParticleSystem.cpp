/*
 * Runs an effect as a state machine over a preallocated particle array whose first count_ entries
 * are alive. Playing sets the state flags, fires the burst and wakes the system in the scene's
 * ParticleSimulation; Simulate then ages, moves and emits until nothing is left and the stop
 * action falls due. Activation registers the system with that simulation and deactivation
 * withdraws it, while the array is borrowed from the simulation at creation and handed back at
 * destruction.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/StableMath.h"
#include "engine/data/Codecs.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

TB_REGISTER_COMPONENT(ParticleSystem, 0)

namespace {
// The systems below one being played or stopped, gathered into a list that is kept between calls
// so that an effect played during play allocates nothing. A nested call finds the kept list taken
// and makes its own.
std::vector<ParticleSystem*> g_keptBelow;
struct BelowList {
    std::vector<ParticleSystem*> list;
    BelowList() { list.swap(g_keptBelow); }
    ~BelowList() {
        list.clear();
        // Whichever buffer is larger is kept, so a nested call's small list never replaces a
        // bigger one.
        if (list.capacity() > g_keptBelow.capacity()) list.swap(g_keptBelow);
    }
};
} // namespace

void ParticleSystem::DescribeFields(Fields<ParticleSystem>& f) {
    f.Field("playOnAwake", &ParticleSystem::playOnAwake);
    f.Field("looping", &ParticleSystem::looping);
    f.Field("duration", &ParticleSystem::duration);
    // The counts are bounded so that no authored value sizes an array past memory or a float
    // count past an integer.
    f.Field("burstCount", &ParticleSystem::burstCount, Range{0, 10000});
    f.Field("rate", &ParticleSystem::rate, Range{0, 10000});
    f.Field("lifetime", &ParticleSystem::lifetime);
    f.Field("lifetimeRandomness", &ParticleSystem::lifetimeRandomness);
    f.Field("speed", &ParticleSystem::speed);
    f.Field("speedRandomness", &ParticleSystem::speedRandomness);
    f.Field("spread", &ParticleSystem::spread);
    f.Field("size", &ParticleSystem::size);
    f.Field("color", &ParticleSystem::color);
    f.Field("gravity", &ParticleSystem::gravity);
    f.Field("maxParticles", &ParticleSystem::maxParticles, Range{0, 10000});
    f.Field("unscaledTime", &ParticleSystem::unscaledTime);
    f.Field("stopAction", &ParticleSystem::stopAction);
}

// Matches the array's size, which is the emission limit, to maxParticles. With 30 alive, lowering
// maxParticles from 64 to 10 keeps the first 10.
void ParticleSystem::Reserve() {
    const size_t capacity = static_cast<size_t>(std::max(maxParticles, 0));
    if (pool_.size() == capacity) return;
    if (pool_.empty())
        pool_ = scene().System<ParticleSimulation>().TakeArray(capacity);
    else
        pool_.resize(capacity);
    count_ = std::min(count_, static_cast<int>(capacity));
}

void ParticleSystem::OnCreate() {
    Reserve();
}

void ParticleSystem::OnDestroy() {
    count_ = 0;
    scene().System<ParticleSimulation>().ReturnArray(std::move(pool_));
    pool_.clear();
}

void ParticleSystem::OnActivate() {
    scene().System<ParticleSimulation>().Add(*this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDeactivate() {
    scene().System<ParticleSimulation>().Remove(*this);
    // An inactive effect shows nothing; playing it again starts afresh.
    playing_ = emitting_ = finishPending_ = false;
    count_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        BelowList below;
        object().GetComponentsInChildren<ParticleSystem>(below.list);
        for (ParticleSystem* p : below.list)
            if (p != this) p->Play(false);
    }
    // Checked after the children, so an inactive parent still passes the call on to them.
    if (!isActiveAndEnabled()) return;
    Reserve();
    playing_ = emitting_ = finishPending_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(burstCount);
    scene().System<ParticleSimulation>().Wake(*this);
}

void ParticleSystem::Stop(bool clear, bool withChildren) {
    if (withChildren) {
        BelowList below;
        object().GetComponentsInChildren<ParticleSystem>(below.list);
        for (ParticleSystem* p : below.list)
            if (p != this) p->Stop(clear, false);
    }
    // finishPending_ stays set, so the stop action still runs from a later Simulate once no
    // particle is left, even when clear empties the array here.
    emitting_ = false;
    playing_ = false;
    if (clear) count_ = 0;
}

void ParticleSystem::Clear() {
    count_ = 0;
}

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n && count_ < static_cast<int>(pool_.size()); ++i)
        SpawnOne();
    // Emitting without Play must also wake the system, or its particles would never age.
    if (!busy_ && !idle()) scene().System<ParticleSimulation>().Wake(*this);
}

void ParticleSystem::SpawnOne() {
    Particle& p = pool_[static_cast<size_t>(count_++)];
    // A direction in the cone around up: uniform over the cap's area.
    const float cosMax = engine::stable::Cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // Equal steps in height cover equal areas on a sphere. A spread of 90 gives z from 0 to 1, the
    // upper half; 180 gives -1 to 1.
    const float z = Lerp(1.0f, cosMax, Random::Value());
    const float phi = Random::Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vec3 local{r * engine::stable::Cos(phi), z, r * engine::stable::Sin(phi)};
    // Speed 3 with randomness 0.5 lands between 1.5 and 3. The draw happens even at randomness 0,
    // so each particle takes the same number of random values.
    const float s = speed * (1.0f - Clamp01(speedRandomness) * Random::Value());
    p.position = transform().position();
    p.velocity = transform().rotation() * local * s;
    p.lifetime = lifetime * (1.0f - Clamp01(lifetimeRandomness) * Random::Value());
    p.age = 0.0f;
    p.size = size;
    p.color = color;
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move; the dead are replaced by the last live particle.
    const Vec3 fall{0.0f, -9.81f * gravity * dt, 0.0f};
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool_[static_cast<size_t>(--count_)];
            // i stays put because the particle just moved into this slot has not been aged yet.
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission follows the ageing loop, so new particles start moving on the next step.
    if (emitting_) {
        cycleTime_ += dt;
        // Only the part of the step inside the cycle counts: duration 1, cycleTime_ going from
        // 0.75 to 1.25, gives 0.25 s. At rate 10 that is 2.5 particles: 2 are emitted and 0.5
        // stays owed.
        const float emitTime = std::min(cycleTime_, duration) - (cycleTime_ - dt);
        if (rate > 0.0f && emitTime > 0.0f) {
            emitDebt_ += rate * emitTime;
            const int n = static_cast<int>(emitDebt_ + 1e-4f); // whole particles, forgiving float drift
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
        if (cycleTime_ >= duration) {
            if (looping) {
                // The overshoot carries into the next cycle, 1.25 becoming 0.25. A zero duration
                // resets to 0 and bursts on every step.
                cycleTime_ -= duration > 0.0f ? duration : cycleTime_;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    // Particles from a bare Emit leave both flags false, so their death triggers no stop action.
    // This comes last because Finish may deactivate or destroy the object.
    if (!emitting_ && count_ == 0 && (playing_ || finishPending_)) Finish();
}

void ParticleSystem::Finish() {
    // Cleared before acting, so one Play leads to at most one stop action.
    playing_ = finishPending_ = false;
    switch (stopAction) {
    case ParticleStopAction::None:
        break;
    case ParticleStopAction::Disable:
        object().SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        scene().Destroy(object());
        break;
    }
}

} // namespace engine
