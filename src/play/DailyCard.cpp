/*
 * Counts exploded words through the game and, once it ends, fills the card's lines from the
 * score's daily game and the stored streak.
 */
#include "play/DailyCard.h"

#include "platform/core/Device.h"
#include "platform/store/Preferences.h"
#include "play/Score.h"
#include "presentation/PreferenceKeys.h"

namespace zuno {

void DailyCard::WordsExploded(const std::vector<std::string>& found, Vector3) {
    words += static_cast<int>(found.size());
}

void DailyCard::GameEnded() {
    const Score* s = score.Get();
    TextRenderer* line = streakLine.Get();
    // An ordinary game, having no daily value, leaves both lines as they were.
    if (!s || !s->daily || !line) return;
    line->text = StreakText(Preferences::GetInt(PreferenceKeys::DailyStreak));
    if (TextRenderer* note = practiceLine.Get()) note->text = s->daily->practice ? PracticeText : "";
}

std::string DailyCard::StreakText(int streak) {
    return "Streak: " + std::to_string(streak) + (streak == 1 ? " day" : " days");
}

std::string DailyCard::ShareText() const {
    const Score* s = score.Get();
    if (!s || !s->daily) return {};
    return Daily::ShareText(s->daily->date, s->Total(), words, s->BestMultiplier());
}

void DailyCard::Share() const {
    // Empty text means an ordinary game or no score, and then the clipboard keeps what it had.
    if (const std::string text = ShareText(); !text.empty()) Device::CopyText(text);
}

} // namespace zuno
