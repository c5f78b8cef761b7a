#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/JsonRecord.h"
#include "protocol/PageRecord.h"

namespace zuno {

// One row of a leaderboard page, as the server sends it.
struct LeaderBoardScore {
    std::string name;
    std::string score; // a decimal integer
    std::string level; // a decimal integer; not used by the game
    std::int32_t position = 0;
    std::string pid;
    std::string locale; // two lower-case letters

    // The score as the game shows it: a 32-bit decimal integer, or nothing.
    std::optional<std::int32_t> ScoreValue() const {
        std::int32_t value = 0;
        const auto [end, ec] = std::from_chars(score.data(), score.data() + score.size(), value);
        if (ec != std::errc() || end != score.data() + score.size() || score.empty()) return std::nullopt;
        return value;
    }
};

// One page of the leaderboard, best first: the rows the game could read, and how many it could not.
struct LeaderBoard {
    std::vector<LeaderBoardScore> scores;
    int skipped = 0;

    // Rows the server sent, readable or not; a page shorter than asked for is the board's end.
    std::size_t RowsSent() const { return scores.size() + static_cast<std::size_t>(skipped); }
};

// By hand for the position: a number out of its range is the wrong type, not a wrapped rank.
inline void to_json(nlohmann::json& out, const LeaderBoardScore& row) {
    using Page = protocol::PageRecord;
    out = {{Page::Name, row.name},         {Page::Score, row.score}, {Page::Level, row.level},
           {Page::Position, row.position}, {Page::Pid, row.pid},     {Page::Locale, row.locale}};
}
inline void from_json(const nlohmann::json& in, LeaderBoardScore& row) {
    using Page = protocol::PageRecord;
    const LeaderBoardScore defaults;
    row.name = in.value(Page::Name, defaults.name);
    row.score = in.value(Page::Score, defaults.score);
    row.level = in.value(Page::Level, defaults.level);
    ReadIntMember(in, std::string(Page::Position).c_str(), row.position);
    row.pid = in.value(Page::Pid, defaults.pid);
    row.locale = in.value(Page::Locale, defaults.locale);
}

// Row by row: one row the game cannot read (a member of the wrong type, a position past 32 bits) is
// skipped, so that a single crafted row cannot keep the page from every player. A page with rows
// of which none can be read is no page.
inline void to_json(nlohmann::json& out, const LeaderBoard& board) {
    out = {{protocol::PageRecord::Scores, board.scores}};
}
inline void from_json(const nlohmann::json& in, LeaderBoard& board) {
    board = {};
    const auto rows = in.find(protocol::PageRecord::Scores);
    if (rows == in.end()) return;
    if (!rows->is_array()) throw nlohmann::json::type_error::create(302, "scores is not an array", &*rows);
    for (const nlohmann::json& item : *rows) {
        try {
            board.scores.push_back(item.get<LeaderBoardScore>());
        } catch (const nlohmann::json::exception&) {
            ++board.skipped;
        }
    }
    if (board.scores.empty() && board.skipped > 0)
        throw nlohmann::json::type_error::create(302, "no row of the page can be read", &*rows);
}

} // namespace zuno
