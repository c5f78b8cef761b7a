/*
 * Derives a daily game's seed, board name and share text from its date, and keeps the profile's
 * streak, best score and last day. The chosen game waits in the engine's registry between Choose
 * and Chosen, while the record lives in the preferences. Begin and RecordFirst both compare the
 * stored last day with the game's date: one to mark practice at the start, the other so that a day
 * counts once.
 */
#include "play/DailyGame.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/store/Preferences.h"
#include "presentation/PreferenceKeys.h"

namespace zuno::Daily {

namespace {
struct DailyChoice {
    std::optional<DailyGame> game;
};

// The range must lie within the text; ParseDate tests the length first, and its || chain stops
// there when that fails.
bool Digits(std::string_view text, std::size_t from, std::size_t count) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    // Each digit shifts the earlier ones left: "12" gives 1, then 1 * 10 + 2 = 12.
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}
} // namespace

std::optional<std::chrono::sys_days> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 0, 4) || !Digits(text, 5, 2) ||
        !Digits(text, 8, 2))
        return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year{Number(text, 0, 4)},
                                          std::chrono::month{static_cast<unsigned>(Number(text, 5, 2))},
                                          std::chrono::day{static_cast<unsigned>(Number(text, 8, 2))}};
    // Digits alone do not make a day: "2023-02-29" gets this far and is refused here.
    if (!day.ok()) return std::nullopt;
    return std::chrono::sys_days{day};
}

std::string FormatDate(std::chrono::sys_days day) {
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::uint64_t Seed(std::string_view date) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : date) {
        // Where char is signed, a byte above 127 would be sign-extended without the cast and
        // change the hash's upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string GameName(std::string_view gameName, std::string_view date) {
    return std::string(gameName) + "-daily-" + std::string(date);
}

int StreakAfter(std::string_view lastDate, int streak, std::string_view today) {
    const auto last = ParseDate(lastDate);
    const auto now = ParseDate(today);
    if (!last || !now) return 1;
    if (*last == *now) return std::max(streak, 1);
    // Adding to sys_days crosses month ends: with a streak of 4, "2024-02-29" followed by
    // "2024-03-01" gives 5.
    if (*last + std::chrono::days{1} == *now) return std::max(streak, 0) + 1;
    return 1;
}

std::string ShareText(std::string_view date, int score, int words, int bestMultiplier) {
    return "Zuno daily " + std::string(date) + " \U0001F9E9\n\U0001F3C6 " + std::to_string(score) + " points \u00B7 " +
           "\U0001F4DD " + std::to_string(words) + (words == 1 ? " word" : " words") + " \u00B7 \u2716\uFE0F" +
           std::to_string(bestMultiplier) + " best";
}

void Choose(std::optional<DailyGame> game) {
    if (Engine* engine = Engine::Current()) engine->registry().Get<DailyChoice>().game = std::move(game);
}

std::optional<DailyGame> Chosen() {
    Engine* engine = Engine::Current();
    // Reading does not clear the choice, so it holds until the next Choose.
    return engine ? engine->registry().Get<DailyChoice>().game : std::nullopt;
}

DailyGame Begin(const std::string& date) { return {date, Preferences::GetString(PreferenceKeys::DailyLast) == date}; }

bool RecordFirst(DailyGame& game, int score) {
    const std::string last = Preferences::GetString(PreferenceKeys::DailyLast);
    // The date test catches two games of one day that both began before either was recorded.
    if (game.practice || last == game.date) {
        game.practice = true;
        return false;
    }
    Preferences::SetInt(PreferenceKeys::DailyStreak,
                        StreakAfter(last, Preferences::GetInt(PreferenceKeys::DailyStreak), game.date));
    // Without a stored best, even a first score of 0 is written.
    if (!Preferences::HasKey(PreferenceKeys::DailyBest) || Preferences::GetInt(PreferenceKeys::DailyBest) < score)
        Preferences::SetInt(PreferenceKeys::DailyBest, score);
    Preferences::SetString(PreferenceKeys::DailyLast, game.date);
    return true;
}

} // namespace zuno::Daily
