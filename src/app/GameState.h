#pragma once
#include <string>

#include "platform/core/Engine.h"

namespace zuno {

// The game as a browser test sees it, one JSON object: the scene's name; in the play scene the
// score, multiplier, moves, whether the game is over, the board's letters (one string per row,
// '.' for a free cell, '#' for no cell) and the next placement the bot would make, as screen
// points from the top-left (`grab` and `drop`), beside the screen size they are measured in.
std::string GameStateJson(Engine& engine);

} // namespace zuno
