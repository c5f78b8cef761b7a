#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Renderers.h"

namespace zuno {

class RectTransform;

class ScoreManager;
class WordDictionary;
class Selectable;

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
    // The board's title: centred on its card, moved aside while the offline note shows beside it.
    Ref<RectTransform> boardTitle;
    float titleAside = 0;
    // The rows as drawn: the columns' lines one text each, beside the flags at the same pitch,
    // each fitted to its width. The columns themselves hold the page as the client gave it.
    std::vector<Ref<TextRenderer>> nameRows;
    std::vector<Ref<TextRenderer>> scoreRows;
    // One line in the board's body while it shows no rows: loading, empty, out of reach.
    Ref<TextRenderer> boardMessage;
    // The page buttons, dimmed and switched off where they cannot page any further.
    Ref<Selectable> backButton;
    Ref<Selectable> forwardButton;
    // The switch between the all-time board and today's: the title says which is shown, the
    // switch's caption names the other.
    Ref<TextRenderer> boardTitleText;
    Ref<TextRenderer> switchCaption;
    bool todayShown = false;

    static constexpr const char* EmptyText = "No scores yet";
    static constexpr const char* AllTimeTitle = "Leaderboard";
    static constexpr const char* TodayTitle = "Today's board";
    static constexpr const char* AllTimeCaption = "All time";
    static constexpr const char* TodayCaption = "Today";
    static constexpr const char* UnreachableText = "Can't reach the leaderboard";
    static constexpr const char* UnreadableText = "Can't read the leaderboard";
    // While a failed page is on screen it is asked for again this often.
    static constexpr float RetrySeconds = 4;

    // A word list that ends in a line feed holds an empty entry; the word of the day is drawn
    // again, up to this many times in all, until it has a letter.
    static constexpr int WordDraws = 5;

    void Start() override;
    void Update() override;

    void ScoresLoaded();
    void ChangePage(std::int32_t direction);
    void StartGame();
    // Starts today's daily game (in UTC), through the name entry when there is no name yet.
    void StartDaily();
    // Shows the first page of today's board, or of the all-time one; T switches from the keyboard.
    void ShowToday(bool today);
    void SwitchBoard() { ShowToday(!todayShown); }
    // Drops the game in progress and starts a new one.
    void NewGame();
    void QuitGame();

    // The word of the day, drawn from `dict`.
    std::string DrawWord() const;

private:
    void GoToGame();
    void PageFailed();
    void ShowOfflineNote(bool shown);
    void ShowRows();
    static void Dim(Selectable* button, bool usable);
    float failedAt = -1;    // game time of the failure on screen, or -1
    bool rowsShown = false; // the last answer read brought rows: there may be a page after them
};

} // namespace zuno
