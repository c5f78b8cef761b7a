/*
 * Checks a token bucket kept per address: each allowed call spends a token, and time earns them
 * back up to the burst. The first test passes its own times, so it needs no sleeping.
 */
#include "server/RateLimiter.h"

#include <gtest/gtest.h>

using zuno::server::RateLimiter;

namespace {

TEST(RateLimiterTest, SpendsTheBurstThenEarnsTokensOverTime) {
    // Two tokens a second, at most three saved up.
    RateLimiter limiter(2.0, 3.0);
    const auto t0 = RateLimiter::Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0)) << i;
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("b", t0)); // every address has its own bucket
    // After 400 ms only 0.8 of a token is earned; at 600 ms it is 1.2, enough for one call but not
    // a second.
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(400)));
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::milliseconds(600)));
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(600)));
    // A long pause refills only up to the burst.
    const auto later = t0 + std::chrono::hours(1);
    // An hour would earn 7200 tokens, but the bucket holds three.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", later)) << i;
    EXPECT_FALSE(limiter.Allow("a", later));
    // The next token is half a second away, reported as one whole second.
    EXPECT_EQ(limiter.SecondsUntilNext(), 1);
}

TEST(RateLimiterTest, ARateOfZeroTurnsTheLimitOff) {
    RateLimiter limiter(0.0, 1.0);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.Allow("a"));
}

} // namespace
