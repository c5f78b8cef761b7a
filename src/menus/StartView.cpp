#include "menus/StartView.h"

#include "platform/ui/RectTransform.h"
#include "play/SavedGame.h"

#include <algorithm>

#include "online/AnalyticsManager.h"
#include "online/ScoreManager.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Selectable.h"
#include "play/DailyGame.h"
#include "play/WordDictionary.h"
#include "presentation/PreferenceKeys.h"
#include "sceneflow/CustomButton.h"
#include "sceneflow/SceneChanger.h"
#include "sceneflow/SceneNames.h"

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

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }
} // namespace

void StartView::ScoresLoaded() {
    const int rows = scoreManager->perPage;
    leaderboardNames->text = PadToRows(scoreManager->PositionsText(), rows);
    leaderboardScores->text = PadToRows(scoreManager->ScoresText(), rows);
    ShowOfflineNote(false);
    failedAt = -1;
    ShowRows();
}

// The columns' lines go to the rows; a page without a row says so in the body instead.
void StartView::ShowRows() {
    const std::vector<std::string> names = Lines(leaderboardNames->text);
    const std::vector<std::string> scores = Lines(leaderboardScores->text);
    bool any = false;
    for (std::size_t i = 0; i < nameRows.size(); ++i) {
        const std::string name = i < names.size() && !Blank(names[i]) ? names[i] : "";
        if (TextRenderer* row = nameRows[i].Get()) row->text = name;
        if (TextRenderer* row = i < scoreRows.size() ? scoreRows[i].Get() : nullptr)
            row->text = i < scores.size() && !Blank(scores[i]) ? scores[i] : "";
        any = any || !name.empty();
    }
    if (TextRenderer* message = boardMessage.Get()) message->text = any ? "" : EmptyText;
    rowsShown = any;
}

void StartView::PageFailed() {
    // The columns keep what they show; the note tells that the board could not be reached, and
    // a board with nothing to show says it in its body rather than loading for ever. A server that
    // answered with something unreadable was reached: that is no time to say "offline".
    const bool unreadable = scoreManager->LastPageUnreadable();
    ShowOfflineNote(!unreadable);
    failedAt = Time::GameTime();
    bool any = false;
    for (const auto& row : nameRows)
        if (const TextRenderer* r = row.Get(); r && !r->text.empty()) any = true;
    if (TextRenderer* message = boardMessage.Get(); message && !any)
        message->text = unreadable ? UnreadableText : UnreachableText;
    // Nothing was read: there is no page known to follow this one.
    rowsShown = false;
}

void StartView::ShowOfflineNote(bool shown) {
    if (GameObject* note = offlineNote.Get()) note->SetActive(shown);
    if (RectTransform* title = boardTitle.Get()) title->anchoredPosition.x = shown ? titleAside : 0;
}

void StartView::Update() {
    if (!scoreManager) return;
    Dim(backButton.Get(), page > 0);
    Dim(forwardButton.Get(), !scoreManager->EndReached() && rowsShown);
    if (!Input::KeysUsed() && Input::GetKeyDown(Key::T)) SwitchBoard();
    // A board that could not be reached is asked again now and then, so it comes back by itself.
    if (failedAt >= 0 && Time::GameTime() - failedAt >= RetrySeconds) {
        failedAt = -1;
        scoreManager->LoadLeaderBoards(page);
    }
}

void StartView::Dim(Selectable* button, bool usable) {
    if (!button || button->interactable == usable) return;
    button->interactable = usable;
    const float alpha = usable ? 1.0f : 0.4f;
    GameObject& go = button->gameObject();
    // A game button keeps the colour it returns to when the pointer leaves: that one dims too.
    if (auto* custom = dynamic_cast<CustomButton*>(button); custom && custom->color.a > 0) custom->color.a = alpha;
    if (auto* image = go.GetComponent<Image>()) image->color.a = alpha;
    for (const Transform* child : go.transform().Children())
        if (auto* text = child->gameObject().GetComponent<TextRenderer>()) text->color.a = alpha;
}

void StartView::ChangePage(std::int32_t direction) {
    const std::int32_t next = page + direction;
    if (next < 0) return;
    if (direction >= 1 && scoreManager->EndReached()) return;
    page = next;
    scoreManager->LoadLeaderBoards(next);
}

void StartView::ShowToday(bool today) {
    todayShown = today;
    scoreManager->ChooseBoard(today ? Daily::GameName(scoreManager->gameName, Device::TodayUtc()) : std::string());
    if (TextRenderer* title = boardTitleText.Get()) title->text = today ? TodayTitle : AllTimeTitle;
    if (TextRenderer* caption = switchCaption.Get()) caption->text = today ? AllTimeCaption : TodayCaption;
    page = 0;
    scoreManager->LoadLeaderBoards(page);
}

void StartView::StartGame() {
    Daily::Choose(std::nullopt);
    GoToGame();
}

void StartView::StartDaily() {
    Daily::Choose(DailyGame{Device::TodayUtc()});
    GoToGame();
}

void StartView::GoToGame() {
    const char* next = Preferences::HasKey(PreferenceKeys::PlayerName) ? SceneNames::Main : SceneNames::Name;
    if (SceneChanger* changer = SceneChanger::Instance.Get())
        changer->ChangeScene(next, false, true);
    else
        Engine::Require().scenes().LoadAsync(next); // a menu started on its own has no changer
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) analytics->startSession = Time::GameTime();
}

void StartView::NewGame() {
    SavedGame::Erase();
    StartGame();
}

void StartView::QuitGame() { Application::Quit(); }

} // namespace zuno
