#pragma once
#include <string>

#include "platform/core/Engine.h"

namespace zuno {

// The preference that holds the player's name.
inline constexpr const char* PlayerNameKey = "PlayerName";

// The game as a browser test sees it, one JSON object: the scene's name, the stored player name
// and the screen size in pixels; in the play scene also the
// score, multiplier, moves, whether the game is over, the board's letters (one string per row,
// '.' for a free cell, '#' for no cell) and the next placement the bot would make, as screen
// points from the top-left (`grab` and `drop`).
std::string GameStateJson(Engine& engine);

} // namespace zuno
