// A token bucket per install: `rate` requests a second with bursts of `burst`. Times are seconds of
// a steady clock the caller reads; buckets that have filled up again are forgotten now and then, so
// the table stays as large as the installs that sent lately.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace collect {

class RateLimiter {
public:
    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}

    // 0 when the install may send now (and a token is taken), else the seconds until it may.
    double Take(const std::string& install, double now);

private:
    struct Bucket {
        double tokens = 0.0;
        double at = 0.0;
    };
    double rate_, burst_;
    std::mutex lock_;
    std::unordered_map<std::string, Bucket> buckets_;
    double lastSweep_ = 0.0;
};

} // namespace collect
