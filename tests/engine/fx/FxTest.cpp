// Property blocks over shared materials, particle bursts, lifetimes and stop actions; idle effects
// leave the simulation's walk and come back in their place.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Color;

class FxTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(3); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Frame(1.0 / 60.0);
    }
    // Process-wide state starts afresh for the test; RestartScope starts it afresh again.
    void RestartScope() {
        scope.reset();
        scope.emplace();
    }
    std::optional<engine::EngineScope> scope{std::in_place};
    engine::Scene scene;
};

TEST_F(FxTest, PropertyBlockOverridesOneRendererWhileTheSharedMaterialColoursTheRest) {
    auto material = std::make_unique<engine::Material>();
    material->name = "Obstacle";
    engine::Material& shared = static_cast<engine::Material&>(scene.AddAsset(std::move(material)));
    shared.SetColor("_Color", Color{0.2f, 0.3f, 0.4f, 1.0f});
    shared.SetColor("_RimColor", Color{1, 1, 1, 1});
    auto* a = scene.CreateObject("A").AddComponent<engine::MeshRenderer>();
    auto* b = scene.CreateObject("B").AddComponent<engine::MeshRenderer>();
    a->materials = b->materials = {&shared};

    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", Color{1, 0, 0, 1});
    a->SetPropertyBlock(block);
    EXPECT_EQ(a->ResolveColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(a->ResolveColor("_RimColor"), (Color{1, 1, 1, 1})); // not in the block: the material's
    EXPECT_EQ(b->ResolveColor("_Color"), (Color{0.2f, 0.3f, 0.4f, 1.0f}));

    shared.SetColor("_Color", Color{0, 1, 0, 1}); // recolouring the material reaches b only
    EXPECT_EQ(a->ResolveColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->ResolveColor("_Color"), (Color{0, 1, 0, 1}));

    engine::MaterialPropertyBlock replacement; // a new block replaces the old one whole
    replacement.SetColor("_HColor", Color{0, 0, 1, 1});
    a->SetPropertyBlock(replacement);
    EXPECT_EQ(a->ResolveColor("_Color"), (Color{0, 1, 0, 1}));
    engine::MaterialPropertyBlock read;
    a->GetPropertyBlock(read);
    EXPECT_TRUE(read.HasColor("_HColor"));
}

TEST_F(FxTest, BurstEmitsItsCountAndParticlesExpireAfterTheirLifetime) {
    auto* ps = scene.CreateObject("Confetti").AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->burstCount = 25;
    ps->lifetime = 0.5f;
    ps->gravity = 1.0f;
    scene.Start();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 25);
    Frames(29);
    EXPECT_EQ(ps->particleCount(), 25);
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 0);
    Frames(30); // the one-second cycle ends; nothing left to show
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(FxTest, RateIsCappedByCapacityAndStopLetsParticlesFinishThenRunsTheStopAction) {
    auto& effect = scene.CreateObject("Glitter");
    auto* ps = effect.AddComponent<engine::ParticleSystem>();
    ps->looping = true;
    ps->burstCount = 0;
    ps->rate = 60.0f;
    ps->lifetime = 2.0f;
    ps->maxParticles = 20;
    ps->stopAction = engine::ParticleStopAction::Disable;
    scene.Start(); // plays on awake
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 10);
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Frames(60);
    EXPECT_TRUE(effect.activeSelf());
    Frames(61);
    EXPECT_FALSE(effect.activeSelf());
}

TEST_F(FxTest, SameSeedGivesTheSameParticles) {
    auto run = [this](uint64_t seed) {
        RestartScope();
        engine::Random::Seed(seed);
        engine::Scene s;
        auto* ps = s.CreateObject("P").AddComponent<engine::ParticleSystem>();
        ps->spread = 180.0f;
        s.Start();
        for (int i = 0; i < 5; ++i)
            s.Frame(1.0 / 60.0);
        return ps->particles()[3].position;
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

// Three effects that play at different moments: whenever they are woken, they advance (and draw
// their random numbers) in the order they were activated, so the particles are those of three
// effects that played all along from the same moment on; idle, they cost the walk nothing.
TEST_F(FxTest, IdleEffectsLeaveTheWalkAndComeBackInActivationOrder) {
    auto run = [this](bool wakeOutOfOrder) {
        RestartScope();
        engine::Random::Seed(5);
        engine::Scene s;
        std::vector<engine::ParticleSystem*> effects;
        for (const char* name : {"A", "B", "C"}) {
            auto* ps = s.CreateObject(name).AddComponent<engine::ParticleSystem>();
            ps->playOnAwake = false;
            ps->looping = true;
            ps->rate = 30.0f;
            ps->burstCount = 0; // Play itself draws nothing
            ps->spread = 180.0f;
            effects.push_back(ps);
        }
        s.Start();
        auto& simulation = s.System<engine::ParticleSimulation>();
        s.Frame(1.0 / 60.0);
        EXPECT_EQ(simulation.busyCount(), 0u);
        if (wakeOutOfOrder) {
            effects[1]->Emit(1); // a burst wakes B, the stop lets it go idle again
            effects[1]->Stop(true);
            s.Frame(1.0 / 60.0);
            EXPECT_EQ(simulation.busyCount(), 0u);
            for (int i : {2, 0, 1})
                effects[static_cast<size_t>(i)]->Play(false);
        } else {
            effects[1]->Emit(1); // the same draws as above
            effects[1]->Stop(true);
            s.Frame(1.0 / 60.0);
            for (engine::ParticleSystem* ps : effects)
                ps->Play(false);
        }
        EXPECT_EQ(simulation.busyCount(), 3u);
        for (int i = 0; i < 20; ++i)
            s.Frame(1.0 / 60.0);
        std::vector<engine::Vec3> velocities;
        for (engine::ParticleSystem* ps : effects)
            for (int i = 0; i < ps->particleCount(); ++i)
                velocities.push_back(ps->particles()[i].velocity);
        return velocities;
    };
    const std::vector<engine::Vec3> inOrder = run(false);
    EXPECT_GT(inOrder.size(), 15u);
    EXPECT_EQ(run(true), inOrder);
}

} // namespace
