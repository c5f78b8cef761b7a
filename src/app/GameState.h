#pragma once
#include <string>

#include "platform/core/Engine.h"

namespace zuno {

// The game as a browser test sees it, one JSON object: the scene's name, the stored player name
// and the screen size in pixels, the bytes of usage events the collector has taken; in the play
// scene also the
// score, multiplier, moves, the moves of the game kept in the profile (-1 for none), whether the game is over, the
// board's letters (one string per row,
// '.' for a free cell, '#' for no cell) and the next placement the bot would make, as screen
// points from the top-left (`grab` and `drop`); in a daily game its day, whether it is practice
// and the result its card shares. The online side shows as the leaderboard
// client's submissions so far and the last one's score, whether one is still being sent, the rank the server gave the
// last one (-1 before any) and the word panel's last definition.
std::string GameStateJson(Engine& engine);

} // namespace zuno
