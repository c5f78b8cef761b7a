#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zuno::protocol {

// The paths the game asks and the server answers, each below a base address.
inline constexpr std::string_view LoadScoresPath = "/leaderboards/load-scores.php";
inline constexpr std::string_view SaveScorePath = "/leaderboards/save-score.php";
inline constexpr std::string_view GetRankPath = "/leaderboards/get-rank.php";
// Followed directly by the word asked about.
inline constexpr std::string_view DefinitionsPrefix = "/api/v2/entries/en_US/";
// POSTed: one JSON object per line.
inline constexpr std::string_view AnalyticsPath = "/analytics/events";
inline constexpr std::string_view HealthPath = "/healthz";

// Query parameters, by request.
inline constexpr std::string_view PageAmountParam = "amt";
inline constexpr std::string_view PageNumberParam = "p";
inline constexpr std::string_view GameParam = "game";
inline constexpr std::string_view RecordParam = "str";
inline constexpr std::string_view RankScoreParam = "score";
inline constexpr std::string_view RankNameParam = "name";
inline constexpr std::string_view RankPidParam = "pid";

// The request targets (path and query) in the order the server has always been sent them; every
// value is percent-encoded on its own.
std::string PageTarget(std::int64_t perPage, std::int64_t page, std::string_view game);
// `recordLine` is already encoded field by field (SubmissionRecord::Line), so its commas stay literal.
std::string SubmissionTarget(std::string_view recordLine);
// The rank of a score; `pid` is the device's identifier, not the one the submission carried.
std::string RankTarget(std::int64_t score, std::string_view name, std::string_view pid, std::string_view game);
std::string DefinitionTarget(std::string_view word);

} // namespace zuno::protocol
