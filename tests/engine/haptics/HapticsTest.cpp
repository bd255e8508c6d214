// Without a platform backend every haptic cue is recorded to the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/haptics/Haptics.h"
#include "engine/core/Trace.h"

namespace {

TEST(HapticsTest, DefaultBackendRecordsCuesToTheTrace) {
    std::vector<std::string> lines;
    engine::Trace::SetCapture(&lines);
    engine::Trace::SetFrame(3);
    engine::Haptics::SetBackend(nullptr);
    engine::Haptics::PlayPattern(engine::HapticPattern::Success);
    engine::Haptics::Vibrate();
    engine::Haptics::StopContinuous();
    engine::Trace::SetCapture(nullptr);
    engine::Trace::SetFrame(0);
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"frame":3,"kind":"haptic","cue":"Success"})",
                                               R"({"frame":3,"kind":"haptic","cue":"Vibrate"})",
                                               R"({"frame":3,"kind":"haptic","cue":"ContinuousStop"})"}));
}

} // namespace
