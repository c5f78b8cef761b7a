#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/JsonRecord.h"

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

// By hand for the position: a number out of its range is the wrong type, not a wrapped rank.
inline void to_json(nlohmann::json& out, const LeaderBoardScore& row) {
    out = {{"name", row.name},         {"score", row.score}, {"level", row.level},
           {"position", row.position}, {"pid", row.pid},     {"locale", row.locale}};
}
inline void from_json(const nlohmann::json& in, LeaderBoardScore& row) {
    const LeaderBoardScore defaults;
    row.name = in.value("name", defaults.name);
    row.score = in.value("score", defaults.score);
    row.level = in.value("level", defaults.level);
    ReadIntMember(in, "position", row.position);
    row.pid = in.value("pid", defaults.pid);
    row.locale = in.value("locale", defaults.locale);
}
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderBoard, scores)

} // namespace zuno
