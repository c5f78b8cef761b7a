#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Renderers.h"

namespace zuno {

class ScoreManager;
class WordDictionary;

// Drives the start menu: one page of the leaderboard with its flags, paging, the word of the
// day, and the ways on (start a game, quit).
class StartView : public Component {
public:
    Ref<ScoreManager> scoreManager;
    Ref<TextRenderer> leaderboardNames;
    Ref<TextRenderer> leaderboardScores;
    Ref<TextRenderer> wotd;
    Ref<WordDictionary> dict;
    std::int32_t page = 0;
    // A small note beside the columns, shown while the last page request has failed.
    Ref<GameObject> offlineNote;

    // While the board cannot be reached, the page is asked for again this often (real seconds).
    static constexpr float PageRetrySeconds = 4;

    // A word list that ends in a line feed holds an empty entry; the word of the day is drawn
    // again, up to this many times in all, until it has a letter.
    static constexpr int WordDraws = 5;

    void Start() override;

    void ScoresLoaded();
    void ChangePage(std::int32_t direction);
    void StartGame();
    void QuitGame();

    // The word of the day, drawn from `dict`.
    std::string DrawWord() const;

private:
    void PageFailed();
    Routine RetryPage();

    RoutineHandle retry;
};

} // namespace zuno
