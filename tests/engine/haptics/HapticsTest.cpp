// Without a platform backend every haptic cue is recorded to the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Trace.h"
#include "engine/haptics/Haptics.h"

namespace {

TEST(HapticsTest, DefaultBackendRecordsCuesToTheTrace) {
    engine::EngineScope scope;
    std::vector<std::string> lines;
    engine::Trace::SetCapture(&lines);
    // This number is stamped into each captured line, hence "frame":3 in all three expected
    // strings.
    engine::Trace::SetFrame(3);
    engine::Haptics::PlayPattern(engine::HapticPattern::Success);
    engine::Haptics::Vibrate();
    // No continuous cue was started, yet the stop still leaves a line, named ContinuousStop.
    engine::Haptics::StopContinuous();
    // Capture was given the address of a local vector, so it is detached before that vector is
    // destroyed.
    engine::Trace::SetCapture(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"frame":3,"kind":"haptic","cue":"Success"})",
                                               R"({"frame":3,"kind":"haptic","cue":"Vibrate"})",
                                               R"({"frame":3,"kind":"haptic","cue":"ContinuousStop"})"}));
}

} // namespace
