// Haptic cues: each pattern cue reaches the haptics service only while vibration is on, read afresh
// for every cue; the continuous haptic has no gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/haptics/Haptics.h"
#include "game/cues/HapticsHelper.h"
#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

// Stands in for the haptics service and writes each call down as text in the order it arrives, so
// a test can compare a whole run of cues with one list. Patterns go in under their engine name,
// and the continuous haptic with its three arguments.
class CueRecorder : public engine::HapticsBackend {
public:
    void PlayPattern(engine::HapticPattern p) override { cues.push_back(engine::HapticPatternName(p)); }
    void Vibrate() override { cues.push_back("Vibrate"); }
    void StartContinuous(float i, float s, float d) override {
        // std::to_string prints a float with six decimals, so 0.3 is recorded as 0.300000.
        cues.push_back("Continuous " + std::to_string(i) + " " + std::to_string(s) + " " + std::to_string(d));
    }
    void StopContinuous() override { cues.push_back("Stop"); }
    std::vector<std::string> cues;
};

class HapticsHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        flow.Start();
        // The recorder goes in after the scene has started, so cues played during the start are
        // not in the list.
        engine::Haptics::SetBackend(&recorder);
    }
    // The expected list of EachCuePlaysItsPattern follows this order, so a cue added or moved here
    // must change there too.
    static void AllGatedCues() {
        HapticsHelper::VibrateHandheld();
        HapticsHelper::CollectibleGrabbed();
        HapticsHelper::ShortLightPulse();
        HapticsHelper::MidLightPulse();
        HapticsHelper::ShortStrongPulse();
        HapticsHelper::LevelFail();
        HapticsHelper::LevelSuccess();
        HapticsHelper::StrongPulse();
    }
    CueRecorder recorder; // outlives the scene's teardown, which may still stop a cue
    testing::FlowScene flow;
};

TEST_F(HapticsHelperTest, EachCuePlaysItsPattern) {
    AllGatedCues();
    EXPECT_EQ(recorder.cues,
              (std::vector<std::string>{"Vibrate", "LightImpact", "LightImpact", "MediumImpact",
                                        "HeavyImpact", "Failure", "Success", "HeavyImpact"}));
}

TEST_F(HapticsHelperTest, VibrationOffSilencesEveryGatedCueAndOnCountsAtOnce) {
    flow.settings->SetVibrationIsEnabled(0);
    AllGatedCues();
    EXPECT_TRUE(recorder.cues.empty());
    flow.settings->SetVibrationIsEnabled(1);
    // A single entry also shows that the eight silenced cues were dropped and not held back until
    // vibration returned.
    HapticsHelper::LevelFail();
    EXPECT_EQ(recorder.cues, std::vector<std::string>{"Failure"});
}

TEST_F(HapticsHelperTest, ContinuousHapticIgnoresTheSetting) {
    flow.settings->SetVibrationIsEnabled(0);
    HapticsHelper::StartContinuousHaptic();
    HapticsHelper::StopContinous();
    // Stops the test before the indexing below if a call is missing. The three numbers come from
    // the helper, as the test passes none.
    ASSERT_EQ(recorder.cues.size(), 2u);
    EXPECT_EQ(recorder.cues[0], "Continuous 0.300000 0.000000 600.000000");
    EXPECT_EQ(recorder.cues[1], "Stop");
}

} // namespace
} // namespace Korvel
