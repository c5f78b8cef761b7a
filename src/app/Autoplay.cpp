#include "app/Autoplay.h"

#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "mascot/Dude.h"
#include "online/ScoreManager.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Camera.h"
#include "play/DailyCard.h"
#include "play/GameKeeper.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "play/Tile.h"
#include "play/TileBlock.h"
#include "play/WordDictionary.h"
#include "sceneflow/SceneNames.h"

namespace zuno {

namespace {

constexpr int kDragFrames = 4;
// Frames a block must stand still in the hand before the bot reaches for it.
constexpr int kRestFrames = 2;

bool IsPlaced(const TileBlock& block) {
    for (const Ref<Tile>& t : block.tiles)
        if (t) return t->gameObject().layer == PlayLayers::Placed;
    return false;
}

} // namespace

std::vector<BlockTile> BlockShape(const TileBlock& block) {
    std::vector<BlockTile> shape;
    const std::vector<Cell> offsets = block.LetterOffsets();
    std::size_t i = 0;
    for (const Ref<Tile>& t : block.tiles) {
        if (!t || t->isDecoration) continue;
        shape.push_back({offsets[i++], t->GetLetter()});
    }
    return shape;
}

void AutoplayBot::Attach(Hand* h) {
    hand = Ref(h);
    phase = Phase::WaitForBlock;
    planned.Reset();
    plan.reset();
    restingFrames = settleFrames = placements = 0;
    messagePress = false;
}

void AutoplayBot::PointerTo(Vector3 world) {
    if (Camera* cam = Camera::Main()) engine.input().FeedPointer(cam->WorldToScreenPoint(world).xy());
}

bool AutoplayBot::BlockIsResting() const {
    TileBlock* block = hand ? hand->Current() : nullptr;
    if (!block || block->IsHeld() || IsPlaced(*block)) return false;
    return Vector3::Distance(block->transform().Position(), block->HomePosition()) < 1e-3f;
}

bool AutoplayBot::NextMove(Vector3& grab, Vector3& drop) {
    if (!hand || !Plan()) return false;
    grab = grabPoint;
    drop = dropPoint;
    return true;
}

bool AutoplayBot::Plan() {
    TileBlock* block = hand->Current();
    WordDictionary* dict = hand->dict.Get();
    Score* score = hand->score.Get();
    if (!block || !dict || !score || block->tiles.empty()) return false;
    const Planner planner([dict](std::string_view w) { return dict->IsWord(w); });
    auto choice = planner.Choose(hand->BoardState(), BlockShape(*block), score->Multiplier());
    if (!choice) return false; // nothing fits: the end check will close the game

    // Grab by the first letter tile, and aim so that the grab's offset brings the origin onto
    // the target.
    for (const Ref<Tile>& t : block->tiles)
        if (t && !t->isDecoration) {
            grabPoint = t->transform().Position();
            break;
        }
    Vector3 target = Board::CellCentre(hand->gridFirst->Position(), choice->origin);
    target.z = block->transform().Position().z;
    dropPoint = target - block->GrabOffset();
    planned = Ref(block);
    plan = std::move(choice);
    return true;
}

// A tutorial message is read the way a player reads it: one press finishes the typing, the next
// goes on, and the block comes once the last message is closed. Press and release take a frame each.
bool AutoplayBot::AnswerMascot() {
    const Dude* mascot = hand->dude.Get();
    if (!messagePress && !(mascot && mascot->Showing())) return false;
    messagePress = !messagePress;
    engine.input().FeedPrimary(messagePress);
    return true;
}

void AutoplayBot::BeforeFrame() {
    if (!hand || hand->IsGameOver()) return;
    if (AnswerMascot()) return;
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
        TileBlock* block = hand->Current();
        const bool placed = planned && block == planned.Get() && IsPlaced(*block);
        if (placed) {
            ++placements;
            planned.Reset();
        }
        // Wait until a new block has arrived (or the rejected one is back in the hand).
        if (block && block != planned.Get() && !IsPlaced(*block)) {
            restingFrames = 0;
            phase = Phase::WaitForBlock;
        } else if (block && block == planned.Get() && !block->IsHeld() && !IsPlaced(*block) && ++settleFrames > 30) {
            planned.Reset();
            restingFrames = 0;
            phase = Phase::WaitForBlock;
        }
        break;
    }
    }
}

// The game-over card stays up until the game's submission and rank lookup have completed or
// failed, so every game reaches the leaderboard before the next one or the exit. The request
// time-outs bound the wait.
void AutoplaySession::WaitForSubmission(Hand& hand) {
    Score* score = hand.score.Get();
    ScoreManager* manager = score ? score->scoreManager.Get() : nullptr;
    while (manager && manager->SubmissionPending()) {
        engine.Step();
        const HttpClient* client = HttpClient::Current();
        if (client && client->InFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

GameResult AutoplaySession::PlayGame(std::uint64_t seed, int gameIndex, std::ostream* trace, std::uint64_t frameLimit,
                                     int stopAfterTurns) {
    GameResult result;
    result.seed = seed;
    engine.random().Seed(seed);
    engine.cosmeticRandom().Seed(Random::CosmeticSeed(seed));
    engine.scenes().LoadNow(SceneNames::Main);
    Hand* hand = FindPlayDriver(engine.scene());
    if (!hand) return result;

    AutoplayBot bot(engine);
    bot.Attach(hand);
    // Counted by the score, so a game played on goes on from its own move count.
    const auto movesSoFar = [hand] { return hand->score ? hand->score->Moves() : 0; };
    hand->onTurnScored = [&](const TurnRecord& turn) {
        const int move = movesSoFar();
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
    // A game taken up from the profile goes on from its words so far; the keeper has them after
    // the scene's first frame.
    bool wordsTakenUp = false;
    const auto takeUpWords = [&] {
        if (wordsTakenUp) return;
        wordsTakenUp = true;
        if (const GameKeeper* keeper = hand->GetComponent<GameKeeper>(); keeper && keeper->Resumed())
            result.words.insert(result.words.begin(), keeper->Formed().begin(), keeper->Formed().end());
    };
    bool over = false;
    hand->onGameOver = [&] { over = true; };
    Dude* mascot = hand->dude.Get();
    if (mascot && trace)
        mascot->onTutorialAccepted = [&](Tutorial tut) {
            nlohmann::ordered_json line;
            line["game"] = gameIndex;
            line["tutorial"] = Dude::StepName(tut);
            line["after_move"] = movesSoFar();
            *trace << line.dump() << '\n';
        };

    const std::uint64_t startFrame = engine.clock().frame;
    const double startTime = engine.clock().gameTime;
    // The turn is over once the next block is in the hand: the game is kept, and the bot leaves.
    const auto turnsDone = [&] {
        const TileBlock* block = hand->Current();
        return stopAfterTurns > 0 && movesSoFar() >= stopAfterTurns && block && !IsPlaced(*block);
    };
    while (!over && engine.clock().frame - startFrame < frameLimit && !result.stopped) {
        bot.BeforeFrame();
        engine.Step();
        takeUpWords();
        result.stopped = !over && turnsDone();
    }
    // A game taken up from the profile carries its own seed.
    result.seed = engine.random().LastSeed();
    result.finished = over;
    result.frames = engine.clock().frame - startFrame;
    result.gameSeconds = engine.clock().gameTime - startTime;
    if (Score* score = hand->score.Get()) {
        result.score = score->Total();
        result.moves = score->Moves();
        if (score->daily) result.daily = score->daily->date;
    }
    if (const DailyCard* card = hand->gameObject().GetComponent<DailyCard>()) result.share = card->ShareText();
    if (over) WaitForSubmission(*hand);
    if (trace && over) {
        nlohmann::ordered_json line;
        line["game"] = gameIndex;
        line["over"] = true;
        std::vector<std::array<int, 2>> block;
        if (TileBlock* b = hand->Current())
            for (const Cell offset : b->LetterOffsets()) block.push_back({offset.column, offset.row});
        line["block"] = block;
        *trace << line.dump() << '\n';
    }
    hand->onTurnScored = nullptr;
    hand->onGameOver = nullptr;
    if (Dude* d = hand->dude.Get()) d->onTutorialAccepted = nullptr;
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
    if (r.stopped)
        line["stopped"] = true;
    else if (!r.finished)
        line["unfinished"] = true;
    if (!r.daily.empty()) {
        line["daily"] = r.daily;
        line["share"] = r.share;
    }
    return line.dump();
}

} // namespace zuno
