#include "app/GameState.h"

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "play/Tile.h"

namespace zuno {

namespace {
constexpr int Rows = 8;
constexpr int Columns = 10;

nlohmann::json BoardRows(const Hand& hand) {
    nlohmann::json rows = nlohmann::json::array();
    const Vector3 first = hand.gridFirst->Position();
    for (int r = 0; r < Rows; ++r) {
        std::string row;
        for (int c = 0; c < Columns; ++c) {
            const Vector2 p{first.x + static_cast<float>(c), first.y - static_cast<float>(r)};
            char cell = '.';
            if (!Physics2D::OverlapCircle(p, 0.1f, hand.gridMask)) {
                cell = '#';
            } else if (Collider2D* hit = Physics2D::OverlapCircle(p, 0.1f, hand.blockMask)) {
                const Tile* tile = hit->gameObject().GetComponent<Tile>();
                const std::string letter = tile ? tile->GetLetter() : std::string();
                cell = letter.empty() ? '#' : letter[0];
            }
            row += cell;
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
} // namespace

std::string GameStateJson(Engine& engine) {
    nlohmann::ordered_json state;
    state["scene"] = engine.scenes().ActiveSceneName();
    const Vector2 screen = engine.ScreenSize();
    state["screen"] = {screen.x, screen.y};
    state["playerName"] = Preferences::GetString(PlayerNameKey);
    Hand* hand = FindPlayDriver(engine.scene());
    if (!hand || !hand->gridFirst) return state.dump();
    if (const Score* score = hand->score.Get()) {
        state["score"] = score->score;
        state["multiplier"] = score->multiplier;
        state["moves"] = score->moves;
    }
    state["gameOver"] = hand->IsGameOver();
    state["board"] = BoardRows(*hand);
    AutoplayBot bot(engine);
    bot.Attach(hand);
    Vector3 grab, drop;
    if (bot.NextMove(grab, drop))
        state["move"] = {{"grab", TopLeftPoint(grab, screen.y)}, {"drop", TopLeftPoint(drop, screen.y)}};
    return state.dump();
}

} // namespace zuno
