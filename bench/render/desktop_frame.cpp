// The desktop's whole frame in steady state, on the game scene of level 15 with four blades in play
// (bench/GameSession.h): the game's step, the draw list built from the scene and, where there is a
// display (DISPLAY set, as under xvfb-run), its submission to GL in a hidden SDL window through the
// frame target with four samples, and the swap. Five seconds of play are left out (the blades thrown
// and back once: what is drawn and raised for the first time grows its lists then); then each
// frame's heap allocations (operator new) are counted: the game's and the engine's code must
// make none. Allocations inside the GL driver go through malloc and are not counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/GameSession.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/SceneDraw.h"
#include "engine/render/gl/FrameTarget.h"
#include "engine/render/gl/GlRenderer.h"

// Set while a measured frame runs: a debugger breakpoint on operator new can be made conditional on
// it to find what allocates.
bool g_measuringFrame = false;

namespace {

constexpr int kWarmUpFrames = 300; // a throw and a return of the blades
constexpr int kMeasuredFrames = 600;
constexpr int kWidth = 540, kHeight = 960;

void BM_DesktopFrameLevel15(benchmark::State& state) {
    engine_bench::GameSession game;
    if (!game.ok()) {
        state.SkipWithError("the game scene did not load or the runner has no four blades");
        return;
    }
    engine::render::Atlas atlas;
    engine::render::Font font;
    font.Load(engine_bench::kSource + "/assets/fonts/DejaVuSans-Bold.ttf", atlas);
    engine::render::SceneDraw draw(atlas, font);
    engine::render::DrawList list;
    const std::vector<engine::Scene*> scenes{&game.scene};

    // GL only where there is a display to open a window on.
    engine::sdl::SdlWindow window;
    engine::gl::GlRenderer renderer;
    engine::gl::FrameTarget target;
    bool gl = false;
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        engine::sdl::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        std::string error;
        gl = window.Open(options, error) &&
             renderer.Init(window.isGles() ? engine::gl::ShaderDialect::Es300
                                           : engine::gl::ShaderDialect::Desktop330,
                           error);
    }
    const engine::Vec2 viewport(static_cast<float>(kWidth), static_cast<float>(kHeight));
    auto frame = [&] {
        game.Step();
        draw.Build(scenes, viewport, list);
        if (!gl) return;
        target.Begin(kWidth, kHeight, 4, 1.0);
        renderer.Render(list, atlas, target.width(), target.height());
        target.End();
        window.Present();
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame(); // the buffers, the atlas and the events' lists grow to what the level needs

    long long allocs = 0, framesThatAllocate = 0;
    for (auto _ : state) {
        const long long before = engine_bench::Allocations();
        g_measuringFrame = true;
        frame();
        g_measuringFrame = false;
        const long long n = engine_bench::Allocations() - before;
        allocs += n;
        framesThatAllocate += n > 0 ? 1 : 0;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / kMeasuredFrames;
    state.counters["frames_allocating"] = static_cast<double>(framesThatAllocate);
    state.counters["gl"] = gl ? 1.0 : 0.0;
    state.counters["samples"] = static_cast<double>(target.samples());
    state.counters["mesh_instances"] = static_cast<double>(list.instances.size());
}
BENCHMARK(BM_DesktopFrameLevel15)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

} // namespace
