#pragma once
#include "platform/core/Math.h"

namespace zuno {

// The game's two dark inks: a navy for texts on the light sky, and a warmer dark for texts on
// the cream panels, tiles and balloon. Both read at 4.5:1 or better on what they stand on.
inline constexpr Color SkyInk{0.13f, 0.11f, 0.26f, 1};
inline constexpr Color PanelInk{0.16f, 0.14f, 0.22f, 1};

} // namespace zuno
