#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace zuno {

// The particle effects by name. The value is the effect index: the position in the effect
// manager's template list, which the play scene fills in this order.
enum class Effect : int {
    Explosion = 0, // a tile explodes: sparks, a flash and a ring
    Shards = 1,    // with the explosion: pieces flung out, turned by a random angle
    Mark = 2,      // a tile is marked to explode
    Pulse = 3,     // a placed tile pulses
};

inline constexpr int EffectCount = 4;

constexpr int EffectIndex(Effect effect) { return static_cast<int>(effect); }

inline constexpr std::array<std::string_view, EffectCount> EffectNames{"explosion", "shards", "mark", "pulse"};

constexpr std::string_view EffectName(Effect effect) { return EffectNames[static_cast<std::size_t>(effect)]; }

} // namespace zuno
