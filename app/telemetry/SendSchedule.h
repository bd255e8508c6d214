// When the telemetry client next tries to send, on whatever clock it is fed (the platform's real
// time; the headless runner's frame-driven one in tests): every interval after a delivery, at once
// when the game pauses or closes, and after a failure only once its backoff has passed (from the
// first backoff, doubling to the longest, each wait drawn between half and the whole of it; a
// collector's Retry-After is waited out in full, capped at the longest backoff).
#pragma once

#include <optional>

class SendSchedule {
public:
    static constexpr double kInterval = 30.0;
    static constexpr double kFirstBackoff = 1.0;
    static constexpr double kLongestBackoff = 300.0;

    explicit SendSchedule(double start = 0.0, double interval = kInterval)
        : interval_(interval), due_(start + interval) {}

    bool Due(double now) const { return now >= due_; }
    // The game pauses or closes: due now, unless a backoff is still running.
    void Soon(double now);
    // Everything queued was delivered (or there was nothing to send).
    void Delivered(double now);
    // No answer, 429 or 5xx. unit is a draw in [0, 1) for the jitter.
    void Failed(double now, double unit, std::optional<double> retryAfter = std::nullopt);

    double due() const { return due_; }
    // The backoff the next failure waits (at most).
    double backoff() const { return backoff_; }

private:
    double interval_;
    double due_;
    double backoff_ = kFirstBackoff;
    double holdUntil_ = 0.0; // a failure's wait, which a pause does not cut short
};
