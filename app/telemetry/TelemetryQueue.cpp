/*
 * Keeps events in a deque, oldest first, and turns its front into batches for sending. Push
 * appends, Next marks events at the front with a batch id and builds the body, and Remove takes
 * them off once that id is answered for. Newly lost events are counted in dropped_ until Next
 * moves the count to batchDropped_, which a resend reads again. Load and Save carry the marks and
 * both counts from one run to the next.
 */
#include "app/telemetry/TelemetryQueue.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace {

std::string Quote(const std::string& text) {
    return nlohmann::json(text).dump();
}

std::string Number(double value) {
    return nlohmann::json(value).dump();
}

} // namespace

bool TelemetryQueue::Load(const std::string& path) {
    events_.clear();
    std::error_code ec;
    // A missing file leaves ec clear, so the result is true with no events; a check that itself
    // fails sets ec and gives false.
    if (!std::filesystem::exists(path, ec)) return !ec;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // With exceptions off, malformed text parses to a discarded value, which is no object and
        // so ends up counted as dropped.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (first && j.is_object() && j.contains("queue")) {
            first = false;
            nextSeq_ = j.value("next", uint64_t{1});
            dropped_ = j.value("dropped", uint64_t{0});
            batchDropped_ = j.value("batchDropped", uint64_t{0});
            continue;
        }
        first = false;
        const bool ok = j.is_object() && j.contains("seq") && j["seq"].is_number_unsigned() &&
                        j.contains("event") && j["event"].is_object() && j.contains("session") &&
                        j["session"].is_string();
        if (!ok) {
            ++dropped_;
            continue;
        }
        QueuedEvent e;
        e.seq = j["seq"].get<uint64_t>();
        e.origin.session = j["session"].get<std::string>();
        e.origin.build = j.value("build", "");
        e.origin.platform = j.value("platform", "");
        e.origin.locale = j.value("locale", "");
        e.batch = j.value("batch", "");
        e.event = j["event"].dump();
        // Numbering stays above each loaded event even when the header is absent or behind: seq 7
        // with nextSeq_ at 5 makes it 8. Batch ids are built from these numbers.
        if (e.seq >= nextSeq_) nextSeq_ = e.seq + 1;
        events_.push_back(std::move(e));
    }
    // The file may hold more than this queue's capacity: five events loaded into a capacity of
    // three lose the two oldest and add 2 to dropped_.
    while (events_.size() > capacity_) {
        events_.pop_front();
        ++dropped_;
    }
    return true;
}

bool TelemetryQueue::Save(const std::string& path) const {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << "{\"queue\":1,\"next\":" << nextSeq_ << ",\"dropped\":" << dropped_
            << ",\"batchDropped\":" << batchDropped_ << "}\n";
        for (const QueuedEvent& e : events_) {
            out << "{\"seq\":" << e.seq << ",\"session\":" << Quote(e.origin.session)
                << ",\"build\":" << Quote(e.origin.build) << ",\"platform\":" << Quote(e.origin.platform)
                << ",\"locale\":" << Quote(e.origin.locale);
            if (!e.batch.empty()) out << ",\"batch\":" << Quote(e.batch);
            // The event is already JSON text, so it goes in unquoted; it must hold no raw newline,
            // as Load reads line by line.
            out << ",\"event\":" << e.event << "}\n";
        }
        // Flushing brings out errors still hidden in the buffer, so a partly written file is
        // removed instead of renamed over the good one.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::remove(temporary.c_str());
    return !ec;
}

void TelemetryQueue::Push(const TelemetryOrigin& origin, std::string eventJson) {
    if (events_.size() >= capacity_) {
        events_.pop_front();
        ++dropped_;
    }
    QueuedEvent e;
    e.seq = nextSeq_++;
    e.origin = origin;
    e.event = std::move(eventJson);
    events_.push_back(std::move(e));
}

std::optional<TelemetryBatch> TelemetryQueue::Next(const std::string& installId, double sentAt,
                                                   size_t maxEvents) {
    if (events_.empty()) return std::nullopt;
    const QueuedEvent& head = events_.front();
    TelemetryBatch batch;
    uint64_t dropped = 0;
    size_t count = 0;
    if (!head.batch.empty()) {
        // The batch handed out before: the same id and the events still queued under it.
        batch.id = head.batch;
        dropped = batchDropped_;
        while (count < events_.size() && events_[count].batch == batch.id)
            ++count;
    } else {
        // Session "s1" with a head event of seq 42 gives "s1-42".
        batch.id = head.origin.session + "-" + std::to_string(head.seq);
        dropped = dropped_;
        // The count moves rather than being copied: drops from here on belong to the following
        // batch.
        batchDropped_ = dropped_;
        dropped_ = 0;
        while (count < events_.size() && count < maxEvents && events_[count].batch.empty() &&
               events_[count].origin.session == head.origin.session) {
            events_[count].batch = batch.id;
            ++count;
        }
    }
    const TelemetryOrigin& o = head.origin;
    batch.body = "{\"schema\":1,\"batch\":" + Quote(batch.id) + ",\"install\":" + Quote(installId) +
                 ",\"session\":" + Quote(o.session) + ",\"build\":" + Quote(o.build) +
                 ",\"platform\":" + Quote(o.platform) + ",\"locale\":" + Quote(o.locale) +
                 ",\"sent\":" + Number(sentAt) + ",\"dropped\":" + std::to_string(dropped) + "}\n";
    for (size_t i = 0; i < count; ++i)
        batch.body += events_[i].event + "\n";
    batch.events = count;
    return batch;
}

void TelemetryQueue::Remove(const std::string& batchId) {
    bool removed = false;
    while (!events_.empty() && events_.front().batch == batchId) {
        events_.pop_front();
        removed = true;
    }
    // An answer for an id that is not at the front removes nothing and leaves the waiting batch's
    // count alone.
    if (removed) batchDropped_ = 0;
}

void TelemetryQueue::Clear() {
    // nextSeq_ is kept, so later events do not reuse numbers.
    events_.clear();
    dropped_ = 0;
    batchDropped_ = 0;
}
