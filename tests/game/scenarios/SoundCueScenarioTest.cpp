// The sounds of play, through the headless runner's recording audio device: level 1 won with the
// win script makes a throw, a blade coming back, a kill, a diamond pickup, hits on the gauntlet's
// enemies and the win each sound once or more; with effects stored off none of them sounds. The
// recorded output, mixed again from the authored clips at the traced frames, stays below full
// scale. Seed 7, 60 frames a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/StoreCommand.h"
#include "engine/audio/AudioClip.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

using Json = nlohmann::json;
const std::string kSource = TB_SOURCE_DIR;
constexpr double kFrameTime = 1.0 / 60.0;

class SoundCueScenarioTest : public ::testing::Test {
protected:
    tests::HeadlessRun Win() {
        const std::string log = dir_ / "log", trace = dir_ / "trace";
        return tests::RunAndRead({"--headless", "--scene", "game", "--seed", "7", "--frames", "3000",
                                  "--data-dir", dir_ / "data", "--log", log, "--trace", trace, "--script",
                                  kSource + "/tests/scenarios/game/win.script"},
                                 log, trace);
    }
    static std::multiset<std::string> Effects(const tests::HeadlessRun& run) {
        std::multiset<std::string> clips;
        for (const Json& j : run.trace)
            if (j["kind"] == "sfx") clips.insert(j["clip"].get<std::string>());
        return clips;
    }
    engine::testing::TempDirectory dir_;
};

// The authored clips of the game's audio file, synthesised as the game does.
std::map<std::string, engine::AudioClip> AuthoredClips() {
    const Json clips =
        Json::parse(tests::ReadAll(kSource + "/assets/scenes/game/audio.json"), nullptr, true, true);
    std::map<std::string, engine::AudioClip> out;
    const std::map<std::string, engine::Waveform> waves = {{"Sine", engine::Waveform::Sine},
                                                           {"Square", engine::Waveform::Square},
                                                           {"Triangle", engine::Waveform::Triangle},
                                                           {"Saw", engine::Waveform::Saw},
                                                           {"Noise", engine::Waveform::Noise}};
    for (const Json& c : clips) {
        engine::AudioClip& clip = out[c["name"].get<std::string>()];
        const Json& f = c["fields"];
        clip.wave = waves.at(f.value("wave", "Sine"));
        clip.frequency = f.value("frequency", clip.frequency);
        clip.duration = f.value("duration", clip.duration);
        clip.volume = f.value("volume", clip.volume);
        clip.attack = f.value("attack", clip.attack);
        clip.release = f.value("release", clip.release);
        clip.sweep = f.value("sweep", clip.sweep);
        clip.noteDuration = f.value("noteDuration", clip.noteDuration);
        if (f.contains("notes")) clip.notes = f["notes"].get<std::vector<int32_t>>();
    }
    return out;
}

TEST_F(SoundCueScenarioTest, EveryMomentOfPlaySoundsAndNothingClips) {
    const tests::HeadlessRun run = Win();
    ASSERT_EQ(run.code, 0) << run.err;
    const std::multiset<std::string> effects = Effects(run);
    for (const char* clip :
         {"Sfx_Throw", "Sfx_BladeReturn", "Sfx_Kill", "Sfx_Diamond", "Sfx_GauntletHit", "Sfx_Win"})
        EXPECT_GE(effects.count(clip), 1u) << clip;
    EXPECT_EQ(effects.count("Sfx_Lose"), 0u);

    // Mix the recorded output again: each traced sound from its frame, the music looping at its
    // traced volume until it stops.
    std::map<std::string, engine::AudioClip> clips = AuthoredClips();
    const int rate = engine::AudioClip::kSynthRate;
    const int64_t lastFrame = run.trace.back()["frame"].get<int64_t>() + 60;
    std::vector<float> mix(static_cast<size_t>(static_cast<double>(lastFrame) * kFrameTime * rate), 0.0f);
    const auto add = [&](const engine::AudioClip& clip, int64_t fromFrame, int64_t toFrame, float volume,
                         bool loop) {
        const std::vector<int16_t>& samples = clip.samples();
        if (samples.empty()) return;
        const size_t from = static_cast<size_t>(static_cast<double>(fromFrame) * kFrameTime * rate);
        const size_t to =
            std::min(mix.size(), static_cast<size_t>(static_cast<double>(toFrame) * kFrameTime * rate));
        for (size_t i = from; i < to; ++i) {
            const size_t k = i - from;
            if (!loop && k >= samples.size()) break;
            mix[i] += volume * static_cast<float>(samples[k % samples.size()]) / 32768.0f;
        }
    };
    std::map<std::string, std::pair<int64_t, float>> playing; // music clip -> start frame, volume
    for (const Json& j : run.trace) {
        const int64_t frame = j["frame"].get<int64_t>();
        if (j["kind"] == "sfx") add(clips.at(j["clip"]), frame, lastFrame, j["volume"].get<float>(), false);
        if (j["kind"] != "music") continue;
        const std::string name = j["clip"];
        if (j["event"] == "play") playing[name] = {frame, j["volume"].get<float>()};
        if (j["event"] == "stop" && playing.count(name)) {
            add(clips.at(name), playing[name].first, frame, playing[name].second, true);
            playing.erase(name);
        }
    }
    for (const auto& [name, start] : playing)
        add(clips.at(name), start.first, lastFrame, start.second, true);
    float peak = 0.0f;
    for (float s : mix)
        peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.2f) << "the mix is audible";
    EXPECT_LT(peak, 1.0f) << "the mix stays below full scale";
}

TEST_F(SoundCueScenarioTest, WithEffectsSwitchedOffNothingSounds) {
    std::ostringstream out, err;
    ASSERT_EQ(RunStoreCommand({"set", "SfxEnabled", "int", "0"}, dir_ / "data", out, err), 0) << err.str();
    const tests::HeadlessRun run = Win();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(Effects(run).empty());
    EXPECT_TRUE(run.Logged("Player entered LevelWinState")) << "the same game was played";
}

} // namespace
