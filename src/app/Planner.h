#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuno {

// The board as the bot sees it: 10 columns × 8 rows, column 0 on the left, row 0 at the top.
struct BoardView {
    static constexpr int Columns = 10;
    static constexpr int Rows = 8;
    // A letter, or ' ' for a free cell.
    std::array<std::array<char, Columns>, Rows> cells{};

    BoardView() {
        for (auto& row : cells) row.fill(' ');
    }
    char At(int column, int row) const { return cells[row][column]; }
    char& At(int column, int row) { return cells[row][column]; }
    bool Free(int column, int row) const {
        return column >= 0 && column < Columns && row >= 0 && row < Rows && At(column, row) == ' ';
    }
};

// A letter tile of the block in the hand, as a whole-cell offset from the block's origin
// (dx to the right, dy downwards, in rows).
struct BlockTile {
    int dx = 0, dy = 0;
    char letter = ' ';
};

struct Placement {
    int column = 0, row = 0; // where the block's origin goes
    int points = 0;          // what the placement scores now with the current multiplier
    std::vector<std::string> words;
};

// Chooses where to put the block: the placement that scores most now, else a free spot that
// keeps the board compact. Lines are read the way the game reads them: every row and column
// through a new tile, the longest word of three or more letters, leftmost or topmost first.
class Planner {
public:
    using IsWord = std::function<bool(std::string_view)>;
    explicit Planner(IsWord isWord) : isWord(std::move(isWord)) {}

    std::optional<Placement> Choose(const BoardView& board, const std::vector<BlockTile>& block, int multiplier) const;
    // The words and the number of distinct exploding tiles that a placement would form.
    int Evaluate(const BoardView& board, const std::vector<BlockTile>& block, int column, int row,
                 std::vector<std::string>* words) const;
    static bool Fits(const BoardView& board, const std::vector<BlockTile>& block, int column, int row);

private:
    IsWord isWord;
};

} // namespace zuno
