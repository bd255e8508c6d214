// A simple particle effect: a burst when a cycle starts and a steady rate during it, each particle
// shot from the object's position into a cone around the object's up axis (`spread` degrees, 180
// a full sphere), falling with `gravity` times the world gravity, living `lifetime` seconds.
// Particles live in a fixed-capacity array (`maxParticles`); emission beyond it is dropped. All
// randomness comes from the engine's generator; the particle system simulation advances the
// systems after the frame steps, on scaled time unless `unscaledTime` is set.
//
// Play() starts a cycle of `duration` seconds (repeating when `looping`); Stop() ends emission and
// lets live particles finish (Stop(true) clears them too). When a played system has stopped
// emitting and its last particle died, `stopAction` runs: nothing, deactivate the object, or
// destroy it. With `playOnAwake` the system plays whenever it is activated.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/data/Fields.h"
#include "engine/fx/Particle.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy };

class ParticleSystem : public Component {
    TB_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1.0f;           // seconds per cycle
    int burstCount = 10;             // particles at the start of every cycle
    float rate = 0.0f;               // particles per second during a cycle
    float lifetime = 1.0f;           // seconds
    float lifetimeRandomness = 0.0f; // 0..1: lifetimes drawn down to lifetime * (1 - this)
    float speed = 3.0f;              // world units per second at birth
    float speedRandomness = 0.0f;    // 0..1: speeds drawn down to speed * (1 - this)
    float spread = 45.0f;            // cone half-angle around the object's up axis, degrees
    float size = 0.1f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float gravity = 0.0f; // multiple of the world gravity (9.81 down)
    int maxParticles = 64;
    bool unscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;

    static void DescribeFields(Fields<ParticleSystem>& f);

    // Plays this system and, with `withChildren`, every particle system below it.
    void Play(bool withChildren = true);
    void Stop(bool clear = false, bool withChildren = true);
    void Clear();
    // Emits n particles at once (outside the cycle's burst and rate).
    void Emit(int count);

    // From Play() until Stop() or until a finished cycle's last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return count_; }
    const Particle* particles() const { return pool_.data(); }

    void Simulate(float dt);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroy() override;

private:
    friend class ParticleSimulation;
    void Reserve();
    void SpawnOne();
    void Finish();

    std::vector<Particle> pool_; // capacity maxParticles; the first count_ are alive
    int count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool finishPending_ = false; // played since the last finish: the stop action is still due
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    // Nothing to do until it plays or emits again.
    bool idle() const { return !playing_ && !emitting_ && !finishPending_ && count_ == 0; }
    static constexpr uint64_t kNotActive = UINT64_MAX;
    uint64_t activeOrder_ = kNotActive; // place in the scene's particle simulation while active
    bool busy_ = false;                 // in the simulation's walk
};

} // namespace engine

template <> struct engine::EnumInfo<engine::ParticleStopAction> {
    static constexpr std::pair<engine::ParticleStopAction, const char*> values[] = {
        {engine::ParticleStopAction::None, "None"},
        {engine::ParticleStopAction::Disable, "Disable"},
        {engine::ParticleStopAction::Destroy, "Destroy"}};
    static constexpr bool flags = false;
};
