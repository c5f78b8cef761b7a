#pragma once
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Renderers.h"
#include "play/DailyGame.h"

namespace zuno {

class Appearer;
class Pulsater;
class ScoreManager;

// Keeps the score, the multiplier and the move count, shows them, keeps the best score in the
// preferences and submits the finished game. A placement with words scores the square of its
// distinct exploding tiles times the multiplier; one without words raises the multiplier.
class Score : public Component {
public:
    Ref<Pulsater> pulsater;
    Ref<Pulsater> multiPulsater;
    // The score as eased for display.
    Ref<TextRenderer> display;
    // "x" and the multiplier.
    Ref<TextRenderer> multi;
    // "+" and the pending points.
    Ref<TextRenderer> addition;
    Ref<Appearer> additionAppearer;
    Ref<ScoreManager> scoreManager;

    // The points of this game so far.
    int Total() const { return score; }
    // The score as eased for display.
    float Shown() const { return shownScore; }
    // The multiplier the next placement with words scores under.
    int Multiplier() const { return multiplier; }
    // Placements so far.
    int Moves() const { return moves; }
    // Takes up a game where it stood: its score (the shown score counts up to it), multiplier, moves
    // and the highest multiplier a scoring placement used.
    void Restore(int score, int multiplier, int moves, int bestMultiplier = 1);
    // The highest multiplier a scoring placement used (1 until one scores).
    int BestMultiplier() const { return bestMultiplier; }
    // Set for a daily game: only the first one finished on its day is submitted, to its own board.
    std::optional<DailyGame> daily;

    // Counts one placement of `amount` distinct exploding tiles and returns its points at once;
    // they join the score two seconds later.
    int Add(int amount);
    // The points of `tiles` distinct exploding tiles under `multiplier`: the square of the
    // tiles times the multiplier, 0 for none.
    static int Points(int tiles, int multiplier);
    // Whether the score beats the best of earlier games (equal is not best).
    bool IsBest() const;
    // Stores a new best score and submits the finished game; a daily game goes to its day's board,
    // and only when it is the first finished that day.
    void UploadScore();
    // Takes up a game played before, as Restore does, with the display showing the score at once.
    void Resume(int savedScore, int savedMultiplier, int savedMoves, int savedBestMultiplier = 1);

    void Start() override;
    void Update() override;

private:
    void AddMulti();
    void ClearMulti();
    void UpdateMulti();
    static void GenerateIdIfNeeded();

    int score = 0;
    float shownScore = 0;
    int multiplier = 1;
    int moves = 0;
    int bestMultiplier = 1;
};

} // namespace zuno
