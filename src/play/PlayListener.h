#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zuno {

// How a turn ended, as the hand's listeners hear it just before the next block is dealt.
struct TurnEnd {
    bool hadWords = false; // some tile exploded
    int addition = 0;      // the points the turn earned (0 without words)
    bool best = false;     // the score beats the best of earlier games
};

// A component beside the hand that hears how the game goes: its start, each turn's words, each
// turn's end and the game's end. Listeners change nothing of the turn cycle; what the mascot says
// and what is reported about a game live in them, so the hand keeps to dealing and judging.
class PlayListener : public Component {
public:
    // The hand's first frame, before the first block is dealt.
    virtual void GameStarted() {}
    // The turn's words exploded: `words` in the order found, `first` where the first exploding
    // tile stands.
    virtual void WordsExploded(const std::vector<std::string>& /*words*/, Vector3 /*first*/) {}
    // The pause after a turn is over; the next block follows unless the mascot holds it back.
    virtual void TurnEnded(const TurnEnd& /*turn*/) {}
    // A block was dealt into the hand and the turn before it is over: the moment a game in
    // progress is kept.
    virtual void BlockDealt() {}
    // The game-over step: the result is stored and submitted, and the panel is up.
    virtual void GameEnded() {}
};

} // namespace zuno
