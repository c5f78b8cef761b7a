#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuno {

// One row of a leaderboard page, as the server sends it.
struct LeaderBoardScore {
    std::string name;
    std::string score; // a decimal integer
    std::string level; // a decimal integer; not used by the game
    std::int32_t position = 0;
    std::string pid;
    std::string locale; // two lower-case letters
};

// One page of the leaderboard, best first.
struct LeaderBoard {
    std::vector<LeaderBoardScore> scores;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderBoardScore, name, score, level, position, pid, locale)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderBoard, scores)

} // namespace zuno
