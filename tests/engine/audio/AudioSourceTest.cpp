// Audio sources through the headless recording device: music (looping) and effects written to the
// trace, pause and resume, one-shots, the end of a clip that does not loop; synthesised clip sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/Scene.h"

namespace {

// Plays clips through a recording device and compares the trace lines that come out. SetUp
// installs the device and points the trace at lines before a test creates its sources, so playback
// calls land in that vector in call order. Clip makes a named clip and hands it to the scene, and
// tests keep only a reference. The clip tests at the end need neither scene nor device, as they
// look at the synthesised samples directly.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetAudioOutput(std::make_unique<engine::RecordingAudioDevice>());
        engine::Trace::SetCapture(&lines);
    }
    // Runs before the members are destroyed, so the scene is emptied while the vector that the
    // trace points at still exists.
    void TearDown() override { scene.Clear(); }

    engine::AudioClip& Clip(const char* name, float duration) {
        auto clip = std::make_unique<engine::AudioClip>();
        clip->name = name;
        clip->duration = duration;
        // AddAsset returns the base type; the downcast holds because the object just handed over
        // was made as an AudioClip.
        return static_cast<engine::AudioClip&>(scene.AddAsset(std::move(clip)));
    }

    engine::EngineScope scope;
    std::vector<std::string> lines;
    engine::Scene scene;
};

TEST_F(AudioSourceTest, MusicAndEffectsAreRecordedToTheTrace) {
    engine::AudioClip& menu = Clip("Menu", 4.0f);
    engine::AudioClip& hit = Clip("Hit", 0.1f);
    auto& o = scene.CreateObject("Audio");
    auto* music = o.AddComponent<engine::AudioSource>();
    // Both sources sit on one object and share the path "/Audio" in the trace, so the clip and the
    // kind tell them apart.
    auto* sfx = o.AddComponent<engine::AudioSource>();
    scene.Start();

    music->clip = &menu;
    music->volume = 0.3f;
    music->loop = true;
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    music->Pause(); // already paused: nothing more recorded
    music->UnPause();
    EXPECT_TRUE(music->isPlaying());
    sfx->PlayOneShot(&hit, 0.5f);
    sfx->PlayOneShot(nullptr);

    // Whole lines are compared as text, so key order and number format count. The volume 0.3f is
    // widened to a double, hence 0.30000001192092896, while 0.5 is exact. The null one-shot adds
    // no fifth line.
    const std::vector<std::string> expected = {
        R"({"frame":0,"kind":"music","clip":"Menu","event":"play","loop":true,"source":"/Audio","volume":0.30000001192092896})",
        R"({"frame":0,"kind":"music","clip":"Menu","event":"pause","source":"/Audio"})",
        R"({"frame":0,"kind":"music","clip":"Menu","event":"resume","source":"/Audio"})",
        R"({"frame":0,"kind":"sfx","clip":"Hit","event":"oneshot","source":"/Audio","volume":0.5})",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsByItselfOnRealTime) {
    engine::AudioClip& ping = Clip("Ping", 0.1f);
    auto* source = scene.CreateObject("Audio").AddComponent<engine::AudioSource>();
    source->clip = &ping;
    scene.Start();
    // With the time scale at 0, scaled time stands still, so the clip can only reach its end on
    // real time.
    engine::Time::SetTimeScale(0.0f);

    source->Play();
    scene.Frame(0.05);
    EXPECT_TRUE(source->isPlaying());
    // The first of these frames lands on the clip's length of 0.1 s; the second takes it to 0.15
    // s, clearly past the end.
    scene.Frame(0.05);
    scene.Frame(0.05);
    EXPECT_FALSE(source->isPlaying());
    source->Stop(); // already over: no stop line
    // Only the play was recorded: neither the natural end nor the late Stop adds a line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("kind":"sfx")"), std::string::npos);

    // Stopping a sound that still plays is recorded; a deactivated source stops its sound.
    source->loop = true;
    source->Play();
    source->object().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // The earlier play, the looping play and the stop caused by deactivation make three, so the
    // stop is at index 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find(R"("event":"stop")"), std::string::npos);
}

TEST(AudioClipTest, SynthesisedClipsHaveTheirAuthoredLength) {
    engine::AudioClip tone;
    tone.duration = 0.5f;
    EXPECT_FLOAT_EQ(tone.length(), 0.5f);
    EXPECT_EQ(tone.samples().size(), static_cast<size_t>(engine::AudioClip::kSynthRate / 2));

    engine::AudioClip melody;
    melody.wave = engine::Waveform::Square;
    // Four notes of 0.25 s make 1 s, or kSynthRate samples. The -1 is the rest; as the third note
    // it covers the samples from 2/4 to 3/4 of the clip.
    melody.notes = {60, 64, -1, 67};
    melody.noteDuration = 0.25f;
    EXPECT_FLOAT_EQ(melody.length(), 1.0f);
    const auto& samples = melody.samples();
    ASSERT_EQ(samples.size(), static_cast<size_t>(engine::AudioClip::kSynthRate));
    // The rest is silent, the notes are not.
    const size_t restBegin = engine::AudioClip::kSynthRate / 2,
                 restEnd = engine::AudioClip::kSynthRate * 3 / 4;
    int loudRest = 0, loudNote = 0;
    for (size_t i = restBegin; i < restEnd; ++i)
        loudRest += samples[i] != 0;
    for (size_t i = 0; i < restBegin; ++i)
        loudNote += samples[i] != 0;
    EXPECT_EQ(loudRest, 0);
    EXPECT_GT(loudNote, 0);
}

} // namespace
