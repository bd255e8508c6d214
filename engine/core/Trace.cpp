/*
 * Turns each recorded output into one JSON line and hands it to an in-memory capture, a file, or
 * both. The state lives in function-local statics shared by all the calls: SetFrame stores the
 * number that Write stamps, and Format builds the line without touching that state. The first
 * write or close error is kept apart, so it can still be read once the file is gone.
 */
#include "engine/core/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

struct TraceState {
    std::FILE* file = nullptr;
    std::vector<std::string>* capture = nullptr;
    int64_t frame = 0;
};

TraceState& State() {
    static TraceState state;
    return state;
}

// Kept outside TraceState because Reset replaces that whole struct, and the reason has to survive
// it.
std::string& Failure() {
    static std::string failure;
    return failure;
}

void Fail() {
    // Only the first failure is kept. Callers set errno to 0 beforehand, so that an older,
    // unrelated error is not reported here.
    if (Failure().empty()) Failure() = errno != 0 ? std::strerror(errno) : "write error";
}

// Replacement of invalid UTF-8 keeps a stray byte in a log line from aborting the run.
std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

bool Trace::Open(const std::string& path) {
    Close();
    Failure().clear();
    State().file = std::fopen(path.c_str(), "wb");
    return State().file != nullptr;
}

std::string Trace::failure() {
    return Failure();
}

void Trace::SetCapture(std::vector<std::string>* lines) {
    State().capture = lines;
}

void Trace::Close() {
    TraceState& s = State();
    errno = 0;
    if (s.file && std::fclose(s.file) != 0) Fail();
    s.file = nullptr;
}

void Trace::Reset() {
    Close();
    State() = TraceState{};
}

bool Trace::active() {
    return State().file != nullptr || State().capture != nullptr;
}

void Trace::SetFrame(int64_t frame) {
    State().frame = frame;
}
int64_t Trace::frame() {
    return State().frame;
}

std::string Trace::Format(int64_t frame, std::string_view kind, const nlohmann::json& fields) {
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"kind\":" + Dump(nlohmann::json(kind));
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // The line already starts with these two, and repeating them would give duplicate
            // keys.
            if (it.key() == "frame" || it.key() == "kind") continue;
            line += ',';
            line += Dump(nlohmann::json(it.key()));
            line += ':';
            line += Dump(it.value());
        }
    }
    line += '}';
    return line;
}

void Trace::Write(std::string_view kind, const nlohmann::json& fields) {
    TraceState& s = State();
    if (!s.file && !s.capture) return;
    const std::string line = Format(s.frame, kind, fields);
    if (s.capture) s.capture->push_back(line);
    if (s.file) {
        errno = 0;
        if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() ||
            std::fputc('\n', s.file) == EOF || std::fflush(s.file) != 0) {
            Fail();
            // The reason is already stored, so the result of this close is ignored. The null file
            // makes later calls skip it, while the capture goes on.
            std::fclose(s.file);
            s.file = nullptr;
        }
    }
}

} // namespace engine
