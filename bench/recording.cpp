// The run's recording (app/session/Recording.h): what it costs a frame, what the two-minute ring
// holds, and how large a whole level's recording is.
//   BM_RecordingFrame      one frame recorded (the ring, and the ring with --record's whole-run
//                          writer): a finger move and a measured frame time that changes every
//                          frame, the desktop's heaviest ordinary frame. The target: <= 1 us.
//   BM_RingTwoMinutes      ten minutes of such frames into the ring: ring_bytes is what it holds
//                          at the end (the target: <= 1 MB).
//   BM_LevelRecording      the bot's real touches of each of the 15 levels (expert, seed 1),
//                          recorded as a phone would (pixels of a 1080x1920 screen, a measured
//                          frame time jittering around 1/60 s): max_bytes and mean_bytes over the
//                          levels (the target: <= 64 KB a level).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/balance/Play.h"
#include "app/session/Recording.h"
#include "app/session/Script.h"
#include "engine/input/InputEvents.h"

namespace {

using Kind = engine::InputEvent::Kind;

RecordingHeader Header() {
    RecordingHeader h;
    h.build = BuildId();
    h.scene = "game";
    h.platform = "desktop";
    h.screenWidth = 1080.0f;
    h.screenHeight = 1920.0f;
    return h;
}

// A measured frame time in whole microseconds around 1/60 s, different from frame to frame.
double FrameTime(int64_t frame) {
    return static_cast<double>(16667 + (frame * 7919) % 600 - 300) / 1e6;
}

void RecordFrame(RecordingWriter& writer, int64_t frame) {
    writer.BeginFrame(frame);
    writer.Input({.kind = Kind::Move, .x = 300.0f + static_cast<float>(frame % 480) * 1.37f, .y = 1152.25f});
    writer.EndInputs(FrameTime(frame));
}

void BM_RecordingFrame(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    RecordingWriter ring(120.0, 1u << 20);
    RecordingWriter all;
    ring.SetHeader(Header(), {});
    all.SetHeader(Header(), {});
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        RecordFrame(ring, frame);
        if (whole) RecordFrame(all, frame);
    }
    benchmark::DoNotOptimize(ring.size() + all.size());
    state.SetLabel(whole ? "ring and --record" : "ring");
}
BENCHMARK(BM_RecordingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

void BM_RingTwoMinutes(benchmark::State& state) {
    size_t held = 0;
    int64_t first = 0;
    for (auto _ : state) {
        RecordingWriter ring(120.0, 1u << 20);
        ring.SetHeader(Header(), {});
        for (int64_t frame = 1; frame <= 36000; ++frame)
            RecordFrame(ring, frame);
        held = ring.size();
        first = ring.firstFrame();
    }
    state.counters["ring_bytes"] = static_cast<double>(held);
    state.counters["kept_seconds"] = static_cast<double>(36000 - first + 1) / 60.0;
}
BENCHMARK(BM_RingTwoMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bot's touch script ("FRAME down X Y" in 0..1) as a phone would have recorded it.
size_t LevelRecordingBytes(const std::vector<std::string>& touches, int64_t lastFrame) {
    std::string text;
    for (const std::string& line : touches)
        text += line + "\n";
    const ScriptParse script = ParseScript(text);
    RecordingWriter writer;
    writer.SetHeader(Header(), {});
    size_t next = 0;
    for (int64_t frame = 1; frame <= lastFrame; ++frame) {
        writer.BeginFrame(frame);
        for (; next < script.commands.size() && script.commands[next].frame == frame; ++next) {
            const ScriptCommand& c = script.commands[next];
            const float x = c.x * 1080.0f, y = c.y * 1920.0f;
            if (c.op == ScriptOp::Down) writer.Input({.kind = Kind::Down, .x = x, .y = y});
            if (c.op == ScriptOp::Move) writer.Input({.kind = Kind::Move, .x = x, .y = y});
            if (c.op == ScriptOp::Up) writer.Input({.kind = Kind::Up});
        }
        writer.EndInputs(FrameTime(frame));
    }
    return writer.Text().size();
}

void BM_LevelRecording(benchmark::State& state) {
    std::vector<size_t> sizes;
    for (auto _ : state) {
        sizes.clear();
        for (int level = 1; level <= 15; ++level) {
            std::vector<std::string> touches;
            balance::PlaySettings settings;
            settings.touchScript = &touches;
            const balance::GameRow row =
                balance::PlaySweepGame(level, bot::PolicyKind::Expert, 1, "none", {}, settings);
            // To a second past the last touch, or past the outcome when that comes later.
            int64_t frames = static_cast<int64_t>(row.seconds * 60.0f);
            if (!touches.empty()) frames = std::max<int64_t>(frames, std::stoll(touches.back()));
            sizes.push_back(LevelRecordingBytes(touches, frames + 60));
        }
    }
    size_t total = 0;
    for (size_t s : sizes)
        total += s;
    state.counters["max_bytes"] = static_cast<double>(*std::max_element(sizes.begin(), sizes.end()));
    state.counters["mean_bytes"] = static_cast<double>(total) / static_cast<double>(sizes.size());
}
BENCHMARK(BM_LevelRecording)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
