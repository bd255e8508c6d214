// One physics step of a level-sized world: 1,000 colliders spread along 600 units of z in three
// lanes (boxes and spheres, some of them triggers, none with a body, as level objects are) and a few
// moving spheres with bodies sweeping along the level through them, as the runner and blades do.
// Reports the heap allocations of a steady-state step (must be zero).
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

// Every heap allocation of the program is counted. The operators stay out of line so that the
// optimiser does not pair an inlined malloc with a free and warn about mismatched allocators.
namespace {
std::atomic<long long> g_allocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class HitCounter : public engine::Component {
    TB_COMPONENT(HitCounter)
public:
    static void DescribeFields(engine::Fields<HitCounter>&) {}
    long long calls = 0;
    void OnTriggerEnter(engine::Collider&) override { ++calls; }
    void OnTriggerExit(engine::Collider&) override { ++calls; }
    void OnContactEnter(engine::Collider&) override { ++calls; }
    void OnContactExit(engine::Collider&) override { ++calls; }
};
TB_REGISTER_COMPONENT(HitCounter, 0)

constexpr int kColliders = 1000;
constexpr int kMoving = 8;
constexpr float kLength = 600.0f;

struct Level {
    engine::EngineScope scope; // outlives the scene
    engine::Scene scene{"bench"};
    std::vector<engine::Object*> movers;
    engine::PhysicsWorld* world = nullptr;
    float time = 0.0f;

    Level() {
        for (int i = 0; i < kColliders - kMoving; ++i) {
            auto& o = scene.CreateObject("Static");
            const float lane = static_cast<float>(i % 3 - 1) * 2.0f;
            o.transform().SetLocalPosition(
                {lane, 0.5f, kLength * static_cast<float>(i) / (kColliders - kMoving)});
            if (i % 2 == 0) {
                o.AddComponent<engine::BoxCollider>()->isTrigger = (i % 6 == 0);
            } else {
                o.AddComponent<engine::SphereCollider>()->radius = 0.6f;
            }
            o.AddComponent<HitCounter>();
        }
        for (int i = 0; i < kMoving; ++i) {
            auto& o = scene.CreateObject("Mover");
            o.AddComponent<engine::Rigidbody>()->isKinematic = true;
            o.AddComponent<engine::SphereCollider>()->radius = 0.5f;
            o.AddComponent<HitCounter>();
            movers.push_back(&o);
        }
        scene.Start();
        world = &scene.System<engine::PhysicsWorld>();
        for (int i = 0; i < 3000; ++i)
            Step(); // warm-up: every list reaches its working size
    }

    void Step() {
        time += engine::Time::kFixedStep;
        for (int i = 0; i < kMoving; ++i) {
            // Each mover sweeps the level at 12 units per second, in its own lane and phase.
            const float z = std::fmod(time * 12.0f + static_cast<float>(i) * 75.0f, kLength);
            const float x =
                static_cast<float>(i % 3 - 1) * 2.0f + std::sin(time + static_cast<float>(i)) * 0.8f;
            movers[static_cast<size_t>(i)]->transform().SetLocalPosition({x, 0.5f, z});
        }
        world->AfterPhysicsStep(scene);
    }
};

void BM_PhysicsStep1000(benchmark::State& state) {
    Level level;
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        level.Step();
        allocs += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["colliders"] = static_cast<double>(level.world->colliderCount());
    state.counters["overlaps"] = static_cast<double>(level.world->overlapCount());
}
BENCHMARK(BM_PhysicsStep1000)->Unit(benchmark::kMicrosecond);

} // namespace
