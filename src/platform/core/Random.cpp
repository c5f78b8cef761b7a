/*
 * Turns raw 64-bit draws into floats and integers, and saves or restores the stream they come
 * from. Shared and Cosmetic hand out the current engine's two streams, so they need an engine.
 * NewGuid draws from the system's random device instead and leaves both streams where they were.
 */
#include "platform/core/Random.h"

#include <cstdio>
#include <sstream>

#include "platform/core/Engine.h"

namespace zuno {

float Random::Value() {
    // 24 random bits over 2^24 - 1 makes both 0 and 1 reachable.
    const std::uint64_t bits = engine() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    // An empty range returns before drawing, so the stream does not advance.
    if (max <= min) return min;
    // Widened first, since the full int range would overflow int. Range(3, 10) has span 7; a draw
    // halfway up the 32 bits scales to 3 and returns 6.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps 32 random bits onto the span without a modulo's slow path.
    const std::uint64_t r = (engine() >> 32) * span >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

std::string Random::State() const {
    std::ostringstream out;
    out << engine;
    return out.str();
}

bool Random::Restore(const std::string& state, std::uint64_t seed) {
    std::istringstream in(state);
    // Read into a spare generator so that bad text leaves the live one untouched.
    std::mt19937_64 read;
    in >> read;
    if (in.fail()) return false;
    // Nothing may follow the state but blanks.
    in >> std::ws;
    if (!in.eof()) return false;
    engine = read;
    seeded = seed;
    return true;
}

Random& Random::Shared() { return Engine::Require().random(); }

Random& Random::Cosmetic() { return Engine::Require().cosmeticRandom(); }

std::string NewGuid() {
    std::random_device device;
    std::uint32_t words[4];
    for (auto& w : words) w = device();
    unsigned char b[16];
    for (int i = 0; i < 16; ++i) b[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40); // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80); // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the closing zero.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

} // namespace zuno
