#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Planner.h"
#include "platform/core/Engine.h"

namespace zuno {

class Hand;
class TileBlock;
struct TurnRecord;

// The letter tiles of `block` with their offsets from its origin, in tile order.
std::vector<BlockTile> BlockShape(const TileBlock& block);

// Plays the game through the real input path: it reads the block in the hand and the board,
// chooses a placement, moves the pointer over the block, presses, drags to the target and
// releases, then waits for the turn to settle. Call BeforeFrame before every engine step.
class AutoplayBot {
public:
    explicit AutoplayBot(Engine& engine) : engine(engine) {}

    // Attaches to the play driver of the scene now loaded.
    void Attach(Hand* hand);
    void BeforeFrame();
    int Placements() const { return placements; }
    // The placement the bot would make now, as world points: where to grab the block in the
    // hand and where to let it go. False when there is no block or nothing fits.
    bool NextMove(Vector3& grab, Vector3& drop);
    // The placement chosen last, with the words and points the bot expects of it.
    const std::optional<Placement>& LastPlan() const { return plan; }

private:
    enum class Phase {
        WaitForBlock,
        Hover,
        Press,
        Drag,
        Release,
        Settle
    };

    bool AnswerMascot();
    bool BlockIsResting() const;
    bool Plan();
    void PointerTo(Vector3 world);

    Engine& engine;
    Ref<Hand> hand;
    Phase phase = Phase::WaitForBlock;
    Ref<Component> planned; // the block the plan is for
    std::optional<Placement> plan;
    Vector3 grabPoint{}, dropPoint{};
    int dragStep = 0;
    int restingFrames = 0;
    int settleFrames = 0;
    int placements = 0;
    bool messagePress = false; // the primary button is down on a mascot message
};

struct GameResult {
    std::uint64_t seed = 0;
    int score = 0;
    int moves = 0;
    std::vector<std::string> words;
    std::uint64_t frames = 0;
    double gameSeconds = 0;
    bool finished = false; // false when the frame limit ran out before the game ended
    // A daily game's day and the result its card shares; empty for an ordinary game.
    std::string daily;
    std::string share;
    bool stopped = false; // left after the asked number of turns, the game kept in the profile
};

// Runs whole games in an engine whose scene manager knows "Main".
class AutoplaySession {
public:
    explicit AutoplaySession(Engine& engine) : engine(engine) {}
    // Plays one game from a fresh "Main" with the random source seeded by `seed` (a game kept in
    // the profile is played on instead, under its own seed). Trace lines (one JSON object per
    // placement and one at game over) go to `trace` when it is given. With `stopAfterTurns` the
    // bot leaves once that many turns are played and the next block is in the hand.
    GameResult PlayGame(std::uint64_t seed, int gameIndex, std::ostream* trace, std::uint64_t frameLimit = 5'000'000,
                        int stopAfterTurns = 0);

    static std::string ResultJson(const GameResult& result);

private:
    void WaitForSubmission(Hand& hand);

    Engine& engine;
};

} // namespace zuno
