/*
 * Runs one coroutine per component, begun on the first frame, that alternates a wait with a
 * progress update and a log line, and exposes its settings and progress as named fields.
 */
#include "tests/scenarios/demo/DemoSequence.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"

namespace engine::demo {
namespace {

// Without a precision, to_chars gives the shortest text that reads back as the same float,
// whatever the locale: 1.0f becomes "1".
std::string ShortFloat(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace

void DemoSequence::OnFirstFrame() {
    StartSequence(Run());
}

Sequence DemoSequence::Run() {
    Log::Write(message + " start");
    for (int32_t step = 1; step <= steps; ++step) {
        // The wait comes first, so step 1 is logged one interval after the start line; with steps
        // at 0 the loop is skipped.
        co_await Seconds(interval);
        stepsDone = step;
        Log::Write(message + " step " + std::to_string(step) + " at " + ShortFloat(Time::time()) +
                   " rolled " + std::to_string(Random::Range(1, 7)));
    }
    Log::Write(message + " done");
}

TB_REGISTER_COMPONENT(DemoSequence, 0)

void DemoSequence::DescribeFields(Fields<DemoSequence>& f) {
    f.Field("message", &DemoSequence::message);
    f.Field("steps", &DemoSequence::steps);
    f.Field("interval", &DemoSequence::interval);
    f.Field("stepsDone", &DemoSequence::stepsDone);
}

} // namespace engine::demo
