// Fuzz target: any bytes as the body of a batch sent to the collector. The parser returns the batch
// or a rejection with a 4xx status and a reason, without crashing, leaking or throwing; a batch it
// accepts has ids of the id alphabet and between one and the most events a batch holds, each with
// its arguments as JSON that reads back as an object or an array.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/collect/Batch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto parsed = collect::ParseBatch(body);
    if (const auto* r = std::get_if<collect::Rejection>(&parsed)) {
        if ((r->status != 400 && r->status != 422) || r->why.empty()) __builtin_trap();
        return 0;
    }
    const collect::Batch& b = std::get<collect::Batch>(parsed);
    if (!collect::IsId(b.envelope.batch) || !collect::IsId(b.envelope.install) ||
        !collect::IsId(b.envelope.session))
        __builtin_trap();
    if (b.events.empty() || b.events.size() > collect::kMaxEvents) __builtin_trap();
    for (const collect::Event& e : b.events) {
        const nlohmann::json args = nlohmann::json::parse(e.args, nullptr, false);
        if (!(args.is_object() || args.is_array()) || e.t < 0.0) __builtin_trap();
    }
    return 0;
}
