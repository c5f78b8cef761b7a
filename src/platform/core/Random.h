#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace zuno {

// The game's one seedable random source, with the three draws the game uses.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine(seed), seeded(seed) {}
    void Seed(std::uint64_t seed) {
        engine.seed(seed);
        seeded = seed;
    }
    // The seed given last, which a saved game keeps to name the game it came from.
    std::uint64_t LastSeed() const { return seeded; }

    // The stream's whole state as text, so a saved game goes on with exactly the draws it would
    // have made. Restore returns false, and changes nothing, for text that is no such state.
    std::string State() const;
    bool Restore(const std::string& state, std::uint64_t seed);

    // A float in [0, 1], both ends included.
    float Value();
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // An integer in [min, max), upper end excluded; min when the range is empty.
    int Range(int min, int max);

    // The rules' stream: letters dealt, block shapes and turns, the letter pool's order. Nothing
    // cosmetic draws from it, so a seeded game deals the same letters with or without effects.
    // Both live in the current engine, seeded from its configuration.
    static Random& Shared();
    // The cosmetic stream: particles, decorations, sound pitch and every other effect.
    static Random& Cosmetic();
    // The cosmetic stream's seed for a game seeded with `seed`: derived from it, so one number
    // replays a whole game, looks included, while the two streams stay apart.
    static constexpr std::uint64_t CosmeticSeed(std::uint64_t seed) { return seed ^ 0x9e3779b97f4a7c15ull; }

private:
    std::mt19937_64 engine;
    std::uint64_t seeded;
};

// A fresh random 128-bit identifier in its 36-character lower-case form (8-4-4-4-12).
std::string NewGuid();

} // namespace zuno
