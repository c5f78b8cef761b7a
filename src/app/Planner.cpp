#include "app/Planner.h"

#include <algorithm>
#include <set>

namespace zuno {

namespace {

struct Cell {
    int column, row;
    bool operator<(const Cell& o) const { return row != o.row ? row < o.row : column < o.column; }
};

// The longest word in a line (leftmost first); its cells are added to `marked`.
void TakeWord(const std::vector<Cell>& line, const BoardView& board, const Planner::IsWord& isWord,
              std::set<Cell>& marked, std::vector<std::string>* words) {
    std::string text;
    for (const Cell& c : line) text.push_back(board.At(c.column, c.row));
    for (std::size_t len = text.size(); len >= 3; --len) {
        for (std::size_t start = 0; start + len <= text.size(); ++start) {
            const std::string_view candidate(text.data() + start, len);
            if (!isWord(candidate)) continue;
            for (std::size_t i = start; i < start + len; ++i) marked.insert(line[i]);
            if (words) words->emplace_back(candidate);
            return;
        }
    }
}

} // namespace

bool Planner::Fits(const BoardView& board, const std::vector<BlockTile>& block, int column, int row) {
    return std::all_of(block.begin(), block.end(),
                       [&](const BlockTile& t) { return board.Free(column + t.dx, row + t.dy); });
}

int Planner::Evaluate(const BoardView& original, const std::vector<BlockTile>& block, int column, int row,
                      std::vector<std::string>* words) const {
    BoardView board = original;
    for (const BlockTile& t : block) board.At(column + t.dx, row + t.dy) = t.letter;
    std::set<int> rowsDone, columnsDone;
    std::set<Cell> marked;
    auto occupied = [&](int c, int r) {
        return c >= 0 && c < BoardView::Columns && r >= 0 && r < BoardView::Rows && board.At(c, r) != ' ';
    };
    for (const BlockTile& t : block) {
        const int c = column + t.dx, r = row + t.dy;
        if (rowsDone.insert(r).second) {
            int first = c;
            while (occupied(first - 1, r)) --first;
            std::vector<Cell> line;
            for (int x = first; occupied(x, r); ++x) line.push_back({x, r});
            TakeWord(line, board, isWord, marked, words);
        }
        if (columnsDone.insert(c).second) {
            int first = r;
            while (occupied(c, first - 1)) --first;
            std::vector<Cell> line;
            for (int y = first; occupied(c, y); ++y) line.push_back({c, y});
            TakeWord(line, board, isWord, marked, words);
        }
    }
    return static_cast<int>(marked.size());
}

std::optional<Placement> Planner::Choose(const BoardView& board, const std::vector<BlockTile>& block,
                                         int multiplier) const {
    std::optional<Placement> best;
    int bestTieBreak = 0;
    for (int row = 0; row < BoardView::Rows; ++row) {
        for (int column = 0; column < BoardView::Columns; ++column) {
            if (!Fits(board, block, column, row)) continue;
            std::vector<std::string> words;
            const int tiles = Evaluate(board, block, column, row, &words);
            const int points = multiplier * tiles * tiles;
            // Without points, hug the filled cells and the edges so open space stays in one piece.
            int tieBreak = 0;
            for (const BlockTile& t : block) {
                const int c = column + t.dx, r = row + t.dy;
                const int around[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
                for (const auto& n : around) {
                    const bool inside = n[0] >= 0 && n[0] < BoardView::Columns && n[1] >= 0 && n[1] < BoardView::Rows;
                    if (!inside || board.At(n[0], n[1]) != ' ') ++tieBreak;
                }
            }
            if (!best || points > best->points || (points == best->points && tieBreak > bestTieBreak)) {
                best = Placement{column, row, points, std::move(words)};
                bestTieBreak = tieBreak;
            }
        }
    }
    return best;
}

} // namespace zuno
