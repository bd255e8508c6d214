/*
 * Turns the text of a request into typed values or into the Rejection that answers it. ParseBatch
 * cuts the body into lines with NextLine, gives the first to ParseEnvelope and the later ones to
 * ParseEvent, and stops at the first Rejection, so a batch with one bad line yields no events. The
 * field helpers look a name up, check its type and then its characters or range. ParseCrash does
 * the same for header values, and SplitCrash later takes a crash body apart again.
 */
#include "app/collect/Batch.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace collect {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kLogTailMarker = "\n--- log tail\n";

// Sessions in the dashboard are keyed as install + "/" + session, so an id must not be able to
// contain '/': with it, "a/b" + "c" and "a" + "b/c" would count as one session.
bool IdChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsName(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!IdChar(c) && c != '.') return false;
    return true;
}

bool IsLocale(std::string_view text) {
    return text.empty() || IsName(text);
}

bool IsPlatform(std::string_view text) {
    return text == "desktop" || text == "web" || text == "headless";
}

Rejection Bad(std::string why) {
    return {400, std::move(why)};
}

// The next line of body from pos (without its "\n" or "\r\n"); pos moves past it.
std::string_view NextLine(std::string_view body, size_t& pos) {
    // For "a\r\nb" the first call returns "a" and moves pos to 3; the second finds no newline,
    // returns "b" and sets pos to 4, the body's size, which ends ParseBatch's loop.
    const size_t end = body.find('\n', pos);
    std::string_view line =
        body.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? body.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

const Json* Field(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// out is overwritten before valid runs, so after a false return it may hold the refused text; the
// callers then drop the whole struct.
bool StringField(const Json& object, const char* name, bool (*valid)(std::string_view), std::string& out) {
    const Json* value = Field(object, name);
    if (!value || !value->is_string()) return false;
    out = value->get<std::string>();
    return valid(out);
}

bool NumberField(const Json& object, const char* name, double& out) {
    const Json* value = Field(object, name);
    if (!value || !value->is_number()) return false;
    out = value->get<double>();
    return std::isfinite(out);
}

std::variant<Envelope, Rejection> ParseEnvelope(std::string_view line) {
    // With exceptions turned off, malformed JSON parses to a discarded value, which is not an
    // object, so syntax errors and wrong types leave by the same return.
    const Json j = Json::parse(line, nullptr, false);
    if (!j.is_object()) return Bad("line 1: not a JSON object");
    const Json* schema = Field(j, "schema");
    if (!schema || !schema->is_number_integer()) return Bad("line 1: schema: missing or not an integer");
    // The schema is compared before the other fields are looked at, so a batch in another format
    // gets 422 instead of a 400 about some field it lays out differently.
    if (schema->get<int64_t>() != kSchema)
        return Rejection{422, "unknown schema " + std::to_string(schema->get<int64_t>())};
    Envelope e;
    if (!StringField(j, "batch", IsId, e.batch)) return Bad("line 1: batch: missing or not an id");
    if (!StringField(j, "install", IsId, e.install)) return Bad("line 1: install: missing or not an id");
    if (!StringField(j, "session", IsId, e.session)) return Bad("line 1: session: missing or not an id");
    if (!StringField(j, "build", IsBuildId, e.build)) return Bad("line 1: build: missing or not a build id");
    if (!StringField(j, "platform", IsPlatform, e.platform))
        return Bad("line 1: platform: missing or not desktop, web or headless");
    // The language may not be known yet when a session's first events are sent: an empty locale is
    // kept as it is.
    if (!StringField(j, "locale", IsLocale, e.locale)) return Bad("line 1: locale: missing or not a locale");
    if (!NumberField(j, "sent", e.sent)) return Bad("line 1: sent: missing or not a number");
    const Json* dropped = Field(j, "dropped");
    if (!dropped || !dropped->is_number_integer() || dropped->get<int64_t>() < 0)
        return Bad("line 1: dropped: missing or not a count");
    e.dropped = dropped->get<int64_t>();
    return e;
}

std::variant<Event, Rejection> ParseEvent(std::string_view line, size_t number) {
    const std::string at = "line " + std::to_string(number) + ": ";
    const Json j = Json::parse(line, nullptr, false);
    if (!j.is_object()) return Bad(at + "not a JSON object");
    Event e;
    if (!StringField(j, "service", IsName, e.service)) return Bad(at + "service: missing or not a name");
    if (!StringField(j, "event", IsName, e.event)) return Bad(at + "event: missing or not a name");
    const Json* args = Field(j, "args");
    if (!args || !(args->is_object() || args->is_array()))
        return Bad(at + "args: missing or not an object or array");
    // The arguments are kept as text, not interpreted; the dashboard pastes this text into a
    // larger JSON line, which works because dump writes one complete value.
    e.args = args->dump();
    if (!NumberField(j, "t", e.t) || e.t < 0.0) return Bad(at + "t: missing or not a time");
    return e;
}

} // namespace

bool IsId(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!IdChar(c)) return false;
    return true;
}

bool IsBuildId(std::string_view text) {
    if (text.empty() || text.size() > 128) return false;
    for (char c : text)
        if (!IdChar(c) && c != '.' && c != '+') return false;
    return true;
}

std::variant<Batch, Rejection> ParseBatch(std::string_view body) {
    size_t pos = 0;
    auto envelope = ParseEnvelope(NextLine(body, pos));
    if (auto* r = std::get_if<Rejection>(&envelope)) return *r;
    Batch batch;
    batch.envelope = std::move(std::get<Envelope>(envelope));
    size_t number = 1;
    // A body ending in one newline leaves the loop by this condition. One further blank line at
    // the very end is accepted by the break below; with two, the first still has text after it,
    // goes to ParseEvent and is rejected as not a JSON object.
    while (pos < body.size()) {
        const std::string_view line = NextLine(body, pos);
        ++number;
        // A last line ended by its newline leaves nothing after it; an empty line inside is malformed.
        if (line.empty() && pos >= body.size()) break;
        // Checked before parsing, so exactly kMaxEvents events pass and the next line is refused
        // unread.
        if (batch.events.size() == kMaxEvents)
            return Bad("more than " + std::to_string(kMaxEvents) + " events in one batch");
        auto event = ParseEvent(line, number);
        if (auto* r = std::get_if<Rejection>(&event)) return *r;
        batch.events.push_back(std::move(std::get<Event>(event)));
    }
    if (batch.events.empty()) return Bad("a batch without events");
    return batch;
}

std::variant<Crash, Rejection> ParseCrash(std::string_view install, std::string_view id,
                                          std::string_view build, std::string_view platform,
                                          std::string body) {
    if (!IsId(install)) return Bad("X-Install: missing or not an id");
    if (!IsId(id)) return Bad("X-Crash-Id: missing or not an id");
    if (!IsBuildId(build)) return Bad("X-Build: missing or not a build id");
    // Narrower than IsPlatform: "headless" may send events but not a crash.
    if (platform != "desktop" && platform != "web") return Bad("X-Platform: missing or not desktop or web");
    if (body.empty()) return Bad("an empty crash recording");
    // The members are filled by position, id before install, the reverse of the parameters. All
    // are strings, so a swap would still compile.
    return Crash{std::string(id), std::string(install), std::string(build), std::string(platform),
                 std::move(body)};
}

std::pair<std::string_view, std::string_view> SplitCrash(std::string_view body) {
    // The first marker splits the body; later ones stay in the tail. In "rec\n--- log tail\nx" it
    // is found at 3, so the recording is "rec\n", keeping its newline, and the tail starts at 3 +
    // 14 = 17 with "x". Both views point into body, which must outlive them.
    const size_t at = body.find(kLogTailMarker);
    if (at == std::string_view::npos) return {body, {}};
    return {body.substr(0, at + 1), body.substr(at + kLogTailMarker.size())};
}

} // namespace collect
