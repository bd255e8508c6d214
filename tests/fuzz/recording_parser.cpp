// Fuzz target: any bytes as a recording (--replay FILE). The parser returns the recording, or one
// message "replay:LINE: ..." naming a line of the input, without crashing, leaking or throwing;
// a recording it accepts has its commands in frame order, none past its end frame, and frame 1's
// time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/session/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const RecordingParse parse = ParseRecording(text);
    if (!parse.ok) {
        if (!parse.error.starts_with("replay:")) __builtin_trap(); // a failure always says where
        return 0;
    }
    const Recording& r = parse.recording;
    if (r.frameTimes.empty() || r.frameTimes.begin()->first != 1) __builtin_trap();
    int64_t frame = 1;
    for (const ScriptCommand& c : r.commands) {
        if (c.frame < frame || c.frame > r.lastFrame) __builtin_trap();
        frame = c.frame;
    }
    return 0;
}
