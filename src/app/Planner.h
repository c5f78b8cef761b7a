#pragma once
#include <optional>
#include <string>
#include <vector>

#include "play/Board.h"

namespace zuno {

// A letter tile of the block in the hand, at a whole-cell offset from the block's origin.
struct BlockTile {
    Cell offset;
    char letter = ' ';
};

struct Placement {
    Cell origin;    // where the block's origin goes
    int points = 0; // what the placement scores now with the current multiplier
    std::vector<std::string> words;
};

// Chooses where to put the block: the placement that scores most now, else a free spot that
// keeps the board compact. Lines are read by the board's own rules: every row and column
// through a new tile, each once, and the longest word of each line.
class Planner {
public:
    explicit Planner(WordTest isWord) : isWord(std::move(isWord)) {}

    std::optional<Placement> Choose(const BoardGrid& board, const std::vector<BlockTile>& block, int multiplier) const;
    // The number of distinct exploding tiles that a placement would form; its words go to
    // `words` when given.
    int Evaluate(const BoardGrid& board, const std::vector<BlockTile>& block, Cell origin,
                 std::vector<std::string>* words) const;

private:
    WordTest isWord;
};

} // namespace zuno
