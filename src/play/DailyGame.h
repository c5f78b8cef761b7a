#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuno {

// A daily game: every player meets the same blocks and letters on one day in UTC. This is all a
// game in progress needs to know of it, so a kept game can carry it: the day, and whether a game
// of that day had already been finished on this profile when this one began (a practice game,
// which is not submitted).
struct DailyGame {
    std::string date; // "YYYY-MM-DD"
    bool practice = false;
};

namespace Daily {

// The day of a "YYYY-MM-DD" text: four digits, two, two, a real day of the Gregorian calendar;
// nullopt for anything else.
std::optional<std::chrono::sys_days> ParseDate(std::string_view text);
std::string FormatDate(std::chrono::sys_days day);

// The rules stream's seed of a day: FNV-1a (64 bits) of the "YYYY-MM-DD" text's bytes. It reads
// only those bytes, so locale, time zone and word size change nothing.
std::uint64_t Seed(std::string_view date);

// The leaderboard of a day: "<game name>-daily-YYYY-MM-DD".
std::string GameName(std::string_view gameName, std::string_view date);

// The days in a row after a daily game of `today`, given the last day one was played on and the
// run then: the day after it adds one, the same day changes nothing, anything else starts again
// at 1 (a gap, no earlier day, or a last day after today).
int StreakAfter(std::string_view lastDate, int streak, std::string_view today);

// The result a player shares: the day, the score, how many words and the best multiplier, in
// two short lines that give no letter away.
std::string ShareText(std::string_view date, int score, int words, int bestMultiplier);

// The daily game the next play scene deals, held by the engine; nullopt: an ordinary game.
void Choose(std::optional<DailyGame> game);
std::optional<DailyGame> Chosen();

// A daily game of `date` about to start: a practice game when the profile finished one that day.
DailyGame Begin(const std::string& date);

// The profile's record of the first finished daily game of `game`'s day: the days in a row, the
// best daily score and the last day. Returns false, changing nothing, when the game is practice
// or a game of that day was recorded already (it is then practice from here on).
bool RecordFirst(DailyGame& game, int score);

} // namespace Daily

} // namespace zuno
