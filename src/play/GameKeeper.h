#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "play/PlayListener.h"
#include "play/SavedGame.h"

namespace zuno {

class Hand;

// Keeps the game in progress in the profile, so that closing the window, a crash or a reload
// loses at most the turn being played: when the game starts it takes up the saved game if there
// is one, after every turn (a new block in the hand) it writes the game, and when the game is
// over it removes it. A run without a profile folder keeps nothing.
class GameKeeper : public PlayListener {
public:
    Ref<Hand> hand;

    // What the hand holds now, ready to be written.
    SavedGame Capture() const;
    // Every word of this game so far, in the order formed (a game taken up included).
    const std::vector<std::string>& Formed() const { return formed; }

    void GameStarted() override;
    void WordsExploded(const std::vector<std::string>& words, Vector3 first) override;
    void BlockDealt() override;
    void GameEnded() override;

    // True when this game was taken up from a saved one.
    bool Resumed() const { return resumed; }

private:
    bool resumed = false;
    std::vector<std::string> formed;
};

} // namespace zuno
