#pragma once
#include <optional>
#include <string>
#include <vector>

#include "play/Board.h"

namespace zuno {

// A letter tile of the block in the hand, at a whole-cell offset from the block's origin.
struct BlockTile {
    Cell offset;
    std::string letter;
};

struct Placement {
    Cell origin;                    // where the block's origin goes
    int points = 0;                 // what the placement scores now with the current multiplier
    std::vector<std::string> words; // in the order the game finds them
};

// Chooses where to put the block: the placement that scores most now, else a free spot that
// keeps the board compact. A placement is judged by Board::Resolve, as the play driver judges
// it, and scored by Score::Points, as the score keeper scores it.
class Planner {
public:
    explicit Planner(WordTest isWord) : isWord(std::move(isWord)) {}

    std::optional<Placement> Choose(const BoardGrid& board, const std::vector<BlockTile>& block, int multiplier) const;
    // What placing `block` with its origin at `origin` would do.
    Resolution Evaluate(const BoardGrid& board, const std::vector<BlockTile>& block, Cell origin) const;

private:
    WordTest isWord;
};

} // namespace zuno
