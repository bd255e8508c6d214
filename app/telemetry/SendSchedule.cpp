/*
 * Keeps one due time, which a delivery or a failure resets and Soon can only bring forward.
 */
#include "app/telemetry/SendSchedule.h"

#include <algorithm>

void SendSchedule::Soon(double now) {
    due_ = std::min(due_, std::max(now, holdUntil_));
}

void SendSchedule::Delivered(double now) {
    backoff_ = kFirstBackoff;
    holdUntil_ = 0.0;
    due_ = now + interval_;
}

void SendSchedule::Failed(double now, double unit, std::optional<double> retryAfter) {
    // A first failure with unit 0.5 waits 1.0 * 0.75 = 0.75 s; the next, with unit 1, waits 2 s.
    double wait = backoff_ * (0.5 + 0.5 * std::clamp(unit, 0.0, 1.0));
    if (retryAfter && *retryAfter > 0.0) wait = std::max(wait, std::min(*retryAfter, kLongestBackoff));
    backoff_ = std::min(backoff_ * 2.0, kLongestBackoff);
    holdUntil_ = now + wait;
    due_ = holdUntil_;
}
