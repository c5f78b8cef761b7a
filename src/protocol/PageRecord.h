#pragma once
#include <string_view>

namespace zuno::protocol {

// The members of a leaderboard page's JSON: {"scores": [{name, score, level, position, pid,
// locale}, ...]}, best first. Score and level are decimal texts, position a number.
struct PageRecord {
    static constexpr std::string_view Scores = "scores";
    static constexpr std::string_view Name = "name";
    static constexpr std::string_view Score = "score";
    static constexpr std::string_view Level = "level";
    static constexpr std::string_view Position = "position";
    static constexpr std::string_view Pid = "pid";
    static constexpr std::string_view Locale = "locale";
};

} // namespace zuno::protocol
