#include "app/GameState.h"

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "mascot/Dude.h"
#include "online/AnalyticsSdk.h"
#include "online/ScoreManager.h"
#include "online/WordDefiner.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/store/Preferences.h"
#include "platform/store/ProfileFiles.h"
#include "platform/ui/RectTransform.h"
#include "play/DailyCard.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "play/Tile.h"
#include "presentation/Mover.h"
#include "presentation/PreferenceKeys.h"
#include "sceneflow/CustomButton.h"

namespace zuno {

namespace {
// The board as the play driver holds it, one string per row.
nlohmann::json BoardRows(const Hand& hand) {
    nlohmann::json rows = nlohmann::json::array();
    const BoardGrid& board = hand.BoardState();
    for (int r = 0; r < BoardGrid::Rows; ++r) {
        std::string row;
        for (int c = 0; c < BoardGrid::Columns; ++c) {
            if (board.HasLetter({c, r}))
                row += board.LetterAt({c, r});
            else
                row += board.IsFree({c, r}) ? '.' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

// A world point as a screen point counted from the top-left, as a page's events count.
nlohmann::json TopLeftPoint(Vector3 world, float screenHeight) {
    const Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    const Vector3 p = camera->WorldToScreenPoint(world);
    return nlohmann::json::array({p.x, screenHeight - p.y});
}
// The buttons a player can press now, by caption (or object name for an icon button), with
// their centres counted from the top-left.
nlohmann::json Buttons(Scene& scene, float screenHeight) {
    nlohmann::json buttons = nlohmann::json::array();
    for (const auto& o : scene.Objects()) {
        const auto* button = o->GetComponent<CustomButton>();
        const auto* rect = o->GetComponent<RectTransform>();
        if (!button || !rect || !o->ActiveInHierarchy() || !button->enabled) continue;
        const std::string caption = button->text && !button->text->text.empty() ? button->text->text : o->name;
        const Rect area = rect->ScreenRect();
        const Vector2 centre = area.Center();
        buttons.push_back(
            {{"text", caption}, {"at", {centre.x, screenHeight - centre.y}}, {"size", {area.width, area.height}}});
    }
    return buttons;
}
} // namespace

std::string GameStateJson(Engine& engine) {
    nlohmann::ordered_json state;
    state["scene"] = engine.scenes().ActiveSceneName();
    const Vector2 screen = engine.ScreenSize();
    state["screen"] = {screen.x, screen.y};
    const ScreenInsets insets = engine.SafeInsets();
    state["insets"] = {insets.left, insets.top, insets.right, insets.bottom};
    // The background's drifting decorations; none move for a player who asked for less motion.
    int drifting = 0;
    for (const auto& o : engine.scene().Objects()) {
        const Transform* parent = o->transform().Parent();
        if (o->GetComponent<Mover>() && parent && parent->gameObject().name == "Bubble") ++drifting;
    }
    state["drifting"] = drifting;
    state["playerName"] = Preferences::GetString(PreferenceKeys::PlayerName);
    // Without a folder the reporter keeps nothing, so nothing can have been delivered.
    const AnalyticsSdk& analytics = AnalyticsSdk::Shared();
    state["analyticsDelivered"] = analytics.EventsFile().has_parent_path() ? analytics.DeliveredBytes() : 0;
    state["buttons"] = Buttons(engine.scene(), screen.y);
    Hand* hand = FindPlayDriver(engine.scene());
    if (!hand || !hand->gridFirst) return state.dump();
    // While the mascot talks the hand deals nothing; a press reads on.
    const Dude* mascot = hand->dude.Get();
    state["mascotTalking"] = mascot && mascot->Showing();
    if (const Score* score = hand->score.Get()) {
        state["score"] = score->Total();
        state["multiplier"] = score->Multiplier();
        state["moves"] = score->Moves();
        if (score->daily) {
            state["daily"] = score->daily->date;
            state["practice"] = score->daily->practice;
            if (const DailyCard* card = hand->gameObject().GetComponent<DailyCard>())
                state["share"] = card->ShareText();
        }
        if (const ScoreManager* manager = score->scoreManager.Get()) {
            state["submissions"] = manager->Submissions().size();
            if (!manager->Submissions().empty()) state["submittedScore"] = manager->Submissions().back().scoreSub;
            state["submissionPending"] = manager->SubmissionPending();
            state["rank"] = manager->LocalRank();
        }
    }
    // The word panel's text: the last definition the dictionary sent.
    if (const WordDefiner* definer = hand->definer.Get())
        if (const TextRenderer* text = definer->field.Get()) state["definition"] = text->text;
    state["gameOver"] = hand->IsGameOver();
    state["board"] = BoardRows(*hand);
    // The moves of the game kept in the profile (-1 when none is): it matches `moves` once the
    // turn is over and the game has been written.
    int keptMoves = -1;
    if (const std::optional<std::string> kept = ProfileFiles::Read(PreferenceKeys::SavedGameFile)) {
        const nlohmann::json document = nlohmann::json::parse(*kept, nullptr, false);
        if (document.is_object() && document.contains("moves") && document["moves"].is_number_integer())
            keptMoves = document["moves"].get<int>();
    }
    state["keptMoves"] = keptMoves;
    AutoplayBot bot(engine);
    bot.Attach(hand);
    Vector3 grab, drop;
    if (bot.NextMove(grab, drop))
        state["move"] = {{"grab", TopLeftPoint(grab, screen.y)}, {"drop", TopLeftPoint(drop, screen.y)}};
    return state.dump();
}

} // namespace zuno
