// Fuzz target: any bytes as a runner script. The parser returns its commands, or one message
// "script:LINE: ..." naming a line of the input, without crashing, leaking or throwing; the
// commands it returns are in frame order from frame 1 and name lines of the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/session/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ScriptParse parse = ParseScript(text);
    if (!parse.ok) {
        if (!parse.error.starts_with("script:")) __builtin_trap(); // a failure always says where
        return 0;
    }
    const int64_t lines = static_cast<int64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    int64_t frame = 1;
    for (const ScriptCommand& c : parse.commands) {
        if (c.frame < frame || c.line < 1 || c.line > lines) __builtin_trap();
        frame = c.frame;
    }
    return 0;
}
