#include "menus/StartView.h"

#include <algorithm>

#include "online/AnalyticsManager.h"
#include "online/ScoreManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/store/Preferences.h"
#include "play/WordDictionary.h"
#include "sceneflow/SceneChanger.h"

namespace zuno {

void StartView::Start() {
    if (!RequireFields({{"scoreManager", scoreManager},
                        {"leaderboardNames", leaderboardNames},
                        {"leaderboardScores", leaderboardScores},
                        {"wotd", wotd},
                        {"dict", dict}}))
        return;
    scoreManager->onLoaded.push_back([self = Ref<StartView>(this)] {
        if (StartView* view = self.Get()) view->ScoresLoaded();
    });
    scoreManager->onFailed.push_back([self = Ref<StartView>(this)] {
        if (StartView* view = self.Get()) view->PageFailed();
    });
    scoreManager->LoadLeaderBoards(page);
    wotd->text = DrawWord();
}

std::string StartView::DrawWord() const {
    std::string word;
    for (int i = 0; i < WordDraws && !WordDictionary::HasLetter(word); ++i) word = dict->RandomShownWord();
    return word;
}

namespace {
// The columns are laid out for a full page; a short page is padded with empty lines so that its
// rows stay beside their flags, which sit at fixed places from the top.
std::string PadToRows(std::string text, int rows) {
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    for (; lines < rows; ++lines) text += " \n";
    return text;
}
} // namespace

void StartView::ScoresLoaded() {
    const int rows = scoreManager->perPage;
    leaderboardNames->text = PadToRows(scoreManager->leaderBoardPositionsString, rows);
    leaderboardScores->text = PadToRows(scoreManager->leaderBoardScoresString, rows);
    if (GameObject* note = offlineNote.Get()) note->SetActive(false);
}

void StartView::PageFailed() {
    // The columns keep what they show; only the note tells that the board could not be reached.
    if (GameObject* note = offlineNote.Get()) note->SetActive(true);
}

void StartView::ChangePage(std::int32_t direction) {
    const std::int32_t next = page + direction;
    if (next < 0) return;
    if (direction >= 1 && scoreManager->endReached) return;
    page = next;
    scoreManager->LoadLeaderBoards(next);
}

void StartView::StartGame() {
    const char* next = Preferences::HasKey("PlayerName") ? "Main" : "Name";
    if (SceneChanger* changer = SceneChanger::Instance.Get())
        changer->ChangeScene(next, false, true);
    else
        Engine::Require().scenes().LoadAsync(next); // a menu started on its own has no changer
    if (AnalyticsManager* analytics = AnalyticsManager::instance.Get()) analytics->startSession = Time::GameTime();
}

void StartView::QuitGame() { Application::Quit(); }

} // namespace zuno
