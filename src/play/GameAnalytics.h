#pragma once
#include "play/PlayListener.h"

namespace zuno {

// Reports each finished game to the usage reporter, named after how long it lasted since the
// player last pressed Start. It sits beside the hand, which tells it when the game is over.
class GameAnalytics : public PlayListener {
public:
    // The rating of a game that lasted `seconds`: "Hard", "Medium" or "Easy".
    static const char* GameRating(float seconds);

    void GameEnded() override;
};

} // namespace zuno
