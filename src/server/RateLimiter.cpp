/*
 * Keeps a token bucket for each address under one mutex and refills it by elapsed time when Allow
 * is called, so no timer runs.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace zuno::server {

namespace {
// Addresses kept before idle ones are dropped; a full bucket carries no state worth keeping.
constexpr std::size_t sweepAbove = 10'000;
} // namespace

RateLimiter::RateLimiter(double perSecond, double burst) : perSecond(perSecond), burst(std::max(1.0, burst)) {}

double RateLimiter::Refilled(const Bucket& bucket, Clock::time_point now) const {
    // A caller may take its time before another updates the bucket; clamping negative seconds to
    // zero keeps tokens from falling.
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    return std::min(burst, bucket.tokens + std::max(0.0, seconds) * perSecond);
}

// The caller must hold the mutex. A dropped address returns with a full burst, exactly what it
// had.
void RateLimiter::ForgetFullBuckets(Clock::time_point now) {
    std::erase_if(buckets, [&](const auto& item) { return Refilled(item.second, now) >= burst; });
}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (perSecond <= 0) return true;
    std::lock_guard lock(mutex);
    if (buckets.size() > sweepAbove) ForgetFullBuckets(now);
    auto [it, added] = buckets.try_emplace(address, Bucket{burst, now});
    Bucket& bucket = it->second;
    bucket.tokens = Refilled(bucket, now);
    bucket.updated = now;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

int RateLimiter::SecondsUntilNext() const {
    // Rounded up: 0.4 per second gives 2.5, so 3.
    return perSecond <= 0 ? 0 : std::max(1, static_cast<int>(std::ceil(1.0 / perSecond)));
}

} // namespace zuno::server
