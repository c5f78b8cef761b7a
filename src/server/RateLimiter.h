#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zuno::server {

// A token bucket per client address: each address may spend `burst` requests at once and earns
// `perSecond` more every second. A rate of 0 or less turns the limit off.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst);

    // Takes one token for the address; false when its bucket is empty.
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());
    // Whole seconds until the address earns its next token (for Retry-After).
    int SecondsUntilNext() const;

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };

    double Refilled(const Bucket& bucket, Clock::time_point now) const;
    void ForgetFullBuckets(Clock::time_point now);

    double perSecond;
    double burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

} // namespace zuno::server
