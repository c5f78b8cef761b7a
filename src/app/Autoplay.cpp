#include "app/Autoplay.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/render/Camera.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "play/Tile.h"
#include "play/TileBlock.h"
#include "play/WordDictionary.h"

namespace zuno {

namespace {

constexpr int kPlacedLayer = 7;
constexpr int kDragFrames = 4;
// Frames a block must stand still in the hand before the bot reaches for it.
constexpr int kRestFrames = 2;

int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }

bool IsPlaced(const TileBlock& block) {
    for (const Ref<Tile>& t : block.tiles)
        if (t) return t->gameObject().layer == kPlacedLayer;
    return false;
}

// The letter tiles of a block as whole-cell offsets from its origin (rows count downwards).
std::vector<BlockTile> BlockShape(const TileBlock& block) {
    std::vector<BlockTile> shape;
    const Vector3 origin = block.transform().Position();
    for (const Ref<Tile>& t : block.tiles) {
        if (!t || t->isDecoration) continue;
        const Vector3 d = t->transform().Position() - origin;
        const std::string& l = t->GetLetter();
        shape.push_back({RoundToInt(d.x), -RoundToInt(d.y), l.empty() ? ' ' : l[0]});
    }
    return shape;
}

} // namespace

Hand* FindPlayDriver(const Scene& scene) {
    for (const auto& object : scene.Objects())
        if (Hand* hand = object->GetComponent<Hand>(); hand && hand->IsAlive()) return hand;
    return nullptr;
}

void AutoplayBot::Attach(Hand* h) {
    hand = h;
    phase = Phase::WaitForBlock;
    planned.Reset();
    restingFrames = settleFrames = placements = 0;
}

void AutoplayBot::PointerTo(Vector3 world) {
    if (Camera* cam = Camera::Main()) engine.input().FeedPointer(cam->WorldToScreenPoint(world).xy());
}

bool AutoplayBot::BlockIsResting() const {
    TileBlock* block = hand ? hand->current.Get() : nullptr;
    if (!block || block->holding || IsPlaced(*block)) return false;
    return Vector3::Distance(block->transform().Position(), block->prevPos) < 1e-3f;
}

BoardView AutoplayBot::ReadBoard() const {
    BoardView board;
    const Vector3 first = hand->gridFirst->Position();
    for (int r = 0; r < BoardView::Rows; ++r)
        for (int c = 0; c < BoardView::Columns; ++c) {
            const Vector2 p{first.x + c, first.y - r};
            if (!Physics2D::OverlapCircle(p, 0.1f, hand->gridMask)) {
                board.At(c, r) = '#'; // no cell here
                continue;
            }
            if (Collider2D* hit = Physics2D::OverlapCircle(p, 0.1f, hand->blockMask)) {
                const Tile* tile = hit->gameObject().GetComponent<Tile>();
                const std::string letter = tile ? tile->GetLetter() : std::string();
                board.At(c, r) = letter.empty() ? '#' : letter[0];
            }
        }
    return board;
}

bool AutoplayBot::NextMove(Vector3& grab, Vector3& drop) {
    if (!hand || !Plan()) return false;
    grab = grabPoint;
    drop = dropPoint;
    return true;
}

bool AutoplayBot::Plan() {
    TileBlock* block = hand->current.Get();
    WordDictionary* dict = hand->dict.Get();
    Score* score = hand->score.Get();
    if (!block || !dict || !score || block->tiles.empty()) return false;
    const Planner planner([dict](std::string_view w) { return dict->IsWord(std::string(w)); });
    const auto choice = planner.Choose(ReadBoard(), BlockShape(*block), score->multiplier);
    if (!choice) return false; // nothing fits: the end check will close the game

    // Grab by the first tile; the grab keeps the lowest tile one unit above the pointer.
    const Vector3 origin = block->transform().Position();
    float low = 0;
    for (const Ref<Tile>& t : block->tiles)
        if (t) low = std::min(low, t->transform().Position().y - origin.y);
    for (const Ref<Tile>& t : block->tiles)
        if (t && !t->isDecoration) {
            grabPoint = t->transform().Position();
            break;
        }
    const Vector3 first = hand->gridFirst->Position();
    const Vector3 target{first.x + choice->column, first.y - choice->row, origin.z};
    dropPoint = target - Vector3(0, 1 - low, 0);
    planned = block;
    return true;
}

void AutoplayBot::BeforeFrame() {
    if (!hand || hand->IsGameOver()) return;
    switch (phase) {
    case Phase::WaitForBlock:
        restingFrames = BlockIsResting() ? restingFrames + 1 : 0;
        if (restingFrames >= kRestFrames && Plan()) {
            PointerTo(grabPoint);
            phase = Phase::Hover;
        }
        break;
    case Phase::Hover:
        engine.input().FeedPrimary(true);
        phase = Phase::Press;
        break;
    case Phase::Press:
        dragStep = 0;
        phase = Phase::Drag;
        [[fallthrough]];
    case Phase::Drag: {
        ++dragStep;
        const float t = static_cast<float>(dragStep) / kDragFrames;
        PointerTo(grabPoint + (dropPoint - grabPoint) * std::min(t, 1.0f));
        if (dragStep >= kDragFrames) phase = Phase::Release;
        break;
    }
    case Phase::Release:
        engine.input().FeedPrimary(false);
        settleFrames = 0;
        phase = Phase::Settle;
        break;
    case Phase::Settle: {
        TileBlock* block = hand->current.Get();
        const bool placed = planned && block == planned.Get() && IsPlaced(*block);
        if (placed) {
            ++placements;
            planned.Reset();
        }
        // Wait until a new block has arrived (or the rejected one is back in the hand).
        if (block && block != planned.Get() && !IsPlaced(*block)) {
            restingFrames = 0;
            phase = Phase::WaitForBlock;
        } else if (block && block == planned.Get() && !block->holding && !IsPlaced(*block) && ++settleFrames > 30) {
            planned.Reset();
            restingFrames = 0;
            phase = Phase::WaitForBlock;
        }
        break;
    }
    }
}

GameResult AutoplaySession::PlayGame(std::uint64_t seed, int gameIndex, std::ostream* trace, std::uint64_t frameLimit) {
    GameResult result;
    result.seed = seed;
    engine.random().Seed(seed);
    engine.scenes().LoadNow("Main");
    Hand* hand = FindPlayDriver(engine.scene());
    if (!hand) return result;

    AutoplayBot bot(engine);
    bot.Attach(hand);
    int move = 0;
    hand->onTurnScored = [&](const TurnRecord& turn) {
        ++move;
        result.words.insert(result.words.end(), turn.words.begin(), turn.words.end());
        if (!trace) return;
        nlohmann::ordered_json line;
        line["game"] = gameIndex;
        line["move"] = move;
        line["letters"] = turn.letters;
        line["cells"] = turn.cells;
        line["words"] = turn.words;
        line["points"] = turn.points;
        line["multiplier"] = turn.multiplier;
        line["score"] = turn.score;
        *trace << line.dump() << '\n';
    };
    bool over = false;
    hand->onGameOver = [&] { over = true; };

    const std::uint64_t startFrame = engine.clock().frame;
    const double startTime = engine.clock().gameTime;
    while (!over && engine.clock().frame - startFrame < frameLimit) {
        bot.BeforeFrame();
        engine.Step();
    }
    result.finished = over;
    result.frames = engine.clock().frame - startFrame;
    result.gameSeconds = engine.clock().gameTime - startTime;
    if (Score* score = hand->score.Get()) {
        result.score = score->score;
        result.moves = score->moves;
    }
    if (trace && over) {
        nlohmann::ordered_json line;
        line["game"] = gameIndex;
        line["over"] = true;
        std::vector<std::array<int, 2>> block;
        if (TileBlock* b = hand->current.Get())
            for (const BlockTile& t : BlockShape(*b)) block.push_back({t.dx, t.dy});
        line["block"] = block;
        *trace << line.dump() << '\n';
    }
    hand->onTurnScored = nullptr;
    hand->onGameOver = nullptr;
    return result;
}

std::string AutoplaySession::ResultJson(const GameResult& r) {
    nlohmann::ordered_json line;
    line["seed"] = r.seed;
    line["score"] = r.score;
    line["moves"] = r.moves;
    line["words"] = r.words;
    line["frames"] = r.frames;
    // Rounded to the millisecond so the line reads well; frames carry the exact length.
    line["game_seconds"] = std::round(r.gameSeconds * 1000.0) / 1000.0;
    if (!r.finished) line["unfinished"] = true;
    return line.dump();
}

} // namespace zuno
