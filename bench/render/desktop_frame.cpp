// The desktop's whole frame in steady state, on the game scene of level 15 with four blades in play
// (bench/GameSession.h): the game's step, the frame's entry in the crash ring (two minutes of
// frames, as the desktop's session keeps them, with frame times that differ from frame to frame
// as measured ones do), the draw list built from the scene and, where there is a
// display (DISPLAY set, as under xvfb-run), its submission to GL in a hidden SDL window through the
// frame target (with four samples, and with none), and the swap. Five seconds of play are left out (the
// blades thrown and back once: what is drawn and raised for the first time grows its lists then); then each
// frame's heap allocations (operator new) are counted: the game's and the engine's code must
// make none. Allocations inside the GL driver go through malloc and are not counted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/session/Recording.h"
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
constexpr int64_t kRingFillFrames = 10 * 60 * 60; // ten minutes at 60 fps

// A measured clock's frame times: about 1/60 s, in whole microseconds, rarely the same twice in a row.
double MeasuredFrameTime(int64_t frame) {
    return static_cast<double>(16667 + (frame * 7919) % 23 - 11) / 1e6;
}

void BM_DesktopFrameLevel15(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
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
    // The desktop session's ring: 120 s of frames in at most a megabyte (app/session/Session.cpp).
    RecordingWriter ring(120.0, 1u << 20);
    int64_t frameNumber = 0;
    while (frameNumber < kRingFillFrames) { // full: whole pieces are dropped from its front
        ring.BeginFrame(++frameNumber);
        ring.EndInputs(MeasuredFrameTime(frameNumber));
    }
    const engine::Vec2 viewport(static_cast<float>(kWidth), static_cast<float>(kHeight));
    auto frame = [&] {
        ring.BeginFrame(++frameNumber);
        ring.EndInputs(MeasuredFrameTime(frameNumber));
        game.Step();
        draw.Build(scenes, viewport, list);
        if (!gl) return;
        target.Begin(kWidth, kHeight, samples, 1.0);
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
// The crash ring alone, over ten more minutes once it is full: the frames' entries, pieces closed
// and dropped from its front; none of it may allocate.
void BM_CrashRingFrame(benchmark::State& state) {
    RecordingWriter ring(120.0, 1u << 20);
    int64_t frame = 0;
    while (frame < kRingFillFrames) {
        ring.BeginFrame(++frame);
        ring.EndInputs(MeasuredFrameTime(frame));
    }
    const long long before = engine_bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        ring.BeginFrame(++frame);
        ring.EndInputs(MeasuredFrameTime(frame));
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(engine_bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["ring_bytes"] = static_cast<double>(ring.size());
}
BENCHMARK(BM_CrashRingFrame)->Unit(benchmark::kNanosecond)->Iterations(kRingFillFrames);

// The argument: the samples the frame is drawn with (the window's top quality, and none), so that
// the time each frame takes shows what multisampling costs on this GPU.
BENCHMARK(BM_DesktopFrameLevel15)->Arg(4)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

} // namespace
