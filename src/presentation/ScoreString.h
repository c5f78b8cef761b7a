#pragma once
#include <string>

namespace zuno {

// A score as every screen shows it: rounded half away from zero, digits grouped by threes with
// spaces ("1 200 000"). The play scene's display, the game-over card and the leaderboard's rows
// all use it, so a score reads the same wherever it appears.
std::string ScoreString(float score);

} // namespace zuno
