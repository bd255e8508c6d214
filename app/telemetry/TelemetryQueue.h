// The telemetry client's queue of events waiting to reach the collector, kept in a JSON-lines file
// on the device so that nothing is lost while the collector cannot be reached or the game is
// closed. It is bounded: past its capacity the oldest events are dropped and counted, and the
// count travels with the next batch. A batch, once handed out, keeps its id and its events until
// the collector answers for it (a resend is then recognised as the same batch and stored once).
// Events of one session only go into one batch, which carries that session's id, build, platform
// and locale.
//
// File: a header line {"queue":1,"next":SEQ,"dropped":N,"batchDropped":N}, then one line an event
// {"seq":N,"session":S,"build":B,"platform":P,"locale":L,"batch":ID (once handed out),"event":{...}}.
// It is written whole to a temporary file and renamed over the old one.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

struct TelemetryOrigin {
    std::string session, build, platform, locale;
};

struct QueuedEvent {
    uint64_t seq = 0;
    TelemetryOrigin origin;
    std::string event; // the event's JSON object, {"args":..,"event":..,"service":..,"t":..}
    std::string batch; // the batch it was handed out in; empty before
};

struct TelemetryBatch {
    std::string id;
    std::string body; // the envelope line, then one line an event
    size_t events = 0;
};

class TelemetryQueue {
public:
    static constexpr size_t kDefaultCapacity = 2000;
    static constexpr size_t kBatchEvents = 500;

    explicit TelemetryQueue(size_t capacity = kDefaultCapacity) : capacity_(capacity ? capacity : 1) {}

    // Reads a queue file written by Save (a missing file is an empty queue). Lines that cannot be
    // read are left out and counted as dropped; false when the file exists but cannot be opened.
    bool Load(const std::string& path);
    // Writes the whole queue; false when it could not be written (the old file then stays).
    bool Save(const std::string& path) const;

    // Appends an event, dropping the oldest one when the queue is full.
    void Push(const TelemetryOrigin& origin, std::string eventJson);

    // The batch to send next: the one handed out before and not yet answered for, else the oldest
    // events (of one session, at most maxEvents). sentAt is the envelope's "sent".
    std::optional<TelemetryBatch> Next(const std::string& installId, double sentAt,
                                       size_t maxEvents = kBatchEvents);
    // The collector answered for the batch (stored, a duplicate, or refused): its events go.
    void Remove(const std::string& batchId);
    // Forgets every event (the player withdrew consent).
    void Clear();

    size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }
    // Dropped since the last batch handed out.
    uint64_t dropped() const { return dropped_; }
    const std::deque<QueuedEvent>& events() const { return events_; }

private:
    std::deque<QueuedEvent> events_;
    size_t capacity_;
    uint64_t nextSeq_ = 1;
    uint64_t dropped_ = 0;      // not yet reported
    uint64_t batchDropped_ = 0; // reported by the batch handed out
};
