#pragma once
#include <string>
#include <vector>

#include "platform/render/Renderers.h"
#include "play/PlayListener.h"

namespace zuno {

class Score;

// The daily game's part of the game-over card: the days in a row (and, for a replay of the day,
// that it was practice) and the result to share. It sits beside the hand, counting the words.
class DailyCard : public PlayListener {
public:
    Ref<Score> score;
    // The line under the best score: the streak.
    Ref<TextRenderer> streakLine;
    // The smaller line under it: the practice note on a replay of the day, empty otherwise.
    Ref<TextRenderer> practiceLine;

    static constexpr const char* PracticeText = "Practice: not on today's board";

    void WordsExploded(const std::vector<std::string>& words, Vector3 first) override;
    void GameEnded() override;

    int Words() const { return words; }
    // A game taken up again counts the words it had formed before.
    void TakeUp(int formed) { words = formed; }
    // The result of the daily game so far, as the Share button copies it; empty for an ordinary game.
    std::string ShareText() const;
    // Copies ShareText to the clipboard.
    void Share() const;
    // The streak line of a finished daily game: "Streak: N days".
    static std::string StreakText(int streak);

private:
    int words = 0;
};

} // namespace zuno
