/*
 * Refills buckets on demand: Take credits an install's time since its last call, caps it at the
 * burst and spends a token.
 */
#include "app/collect/RateLimiter.h"

#include <algorithm>

namespace collect {

double RateLimiter::Take(const std::string& install, double now) {
    std::lock_guard lock(lock_);
    if (now - lastSweep_ > 60.0) {
        lastSweep_ = now;
        // A refilled bucket equals a new one, so forgetting it changes nothing.
        std::erase_if(buckets_, [&](const auto& item) {
            return item.second.tokens + (now - item.second.at) * rate_ >= burst_;
        });
    }
    auto [it, fresh] = buckets_.try_emplace(install, Bucket{burst_, now});
    Bucket& b = it->second;
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, now - b.at) * rate_);
    b.at = now;
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return 0.0;
    }
    // With 0.25 tokens at 10 a second: 0.75 / 10 = 0.075 s.
    return (1.0 - b.tokens) / rate_;
}

} // namespace collect
