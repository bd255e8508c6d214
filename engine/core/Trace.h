// The run's trace: JSON lines, each {"frame":F,"kind":K,...}, one per recorded output (log lines,
// dumps, store listings, and the analytics, haptic, music and sfx outputs the recording devices
// write). A core service: the recording devices of audio, haptics and analytics write here on every
// platform. "frame" and "kind" come first, the other fields follow sorted by name, so the
// same run writes the same bytes. Writing when no trace is open does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
public:
    // Opens the trace file (truncated); false when it cannot be written.
    static bool Open(const std::string& path);
    // Why writing the open trace file failed (a full disk, say), empty while it has not. After a
    // failure nothing more is written to the file. The reason outlives Close and Reset, so that it
    // can be reported after the run's teardown; the next Open clears it.
    static std::string failure();
    // Keeps the lines in memory as well (tests); null stops that.
    static void SetCapture(std::vector<std::string>* lines);
    static void Close();
    // Closed, no capture, frame 0 (the engine scope's reset).
    static void Reset();
    static bool active();

    // The frame stamped on lines written from now on (0 while loading, 1 for the first frame).
    static void SetFrame(int64_t frame);
    static int64_t frame();

    // One line {"frame":F,"kind":kind, fields...}; fields must be a JSON object (or null).
    static void Write(std::string_view kind, const nlohmann::json& fields);
    // The line that Write would produce.
    static std::string Format(int64_t frame, std::string_view kind, const nlohmann::json& fields);
};

} // namespace engine
