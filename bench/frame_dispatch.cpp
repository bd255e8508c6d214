// Frame dispatch of the scene: 2,000 active objects, one component each doing trivial work, and
// the heap allocations of a steady-state frame (must be zero).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Scene.h"

namespace {

class Spinner : public engine::Component {
    TB_COMPONENT(Spinner)
public:
    static void DescribeFields(engine::Fields<Spinner>&) {}
    float angle = 0.0f;
    void OnFrame() override { angle += engine::Time::deltaTime(); }
};
TB_REGISTER_COMPONENT(Spinner, 0)

struct World {
    engine::EngineScope scope; // outlives the scene
    engine::Scene scene{"bench"};
    World() {
        for (int i = 0; i < 2000; ++i)
            scene.CreateObject("o").AddComponent<Spinner>();
        scene.Start();
        for (int i = 0; i < 120; ++i)
            scene.Frame(1.0 / 60.0); // warm-up
    }
};

void BM_FrameDispatch2000(benchmark::State& state) {
    World world;
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = engine_bench::Allocations();
        world.scene.Frame(1.0 / 60.0);
        allocs += engine_bench::Allocations() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["ns_per_callback"] = benchmark::Counter(
        2000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch2000)->Unit(benchmark::kMicrosecond);

} // namespace
