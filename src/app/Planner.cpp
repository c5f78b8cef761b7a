#include "app/Planner.h"

#include <set>

namespace zuno {

namespace {

// Takes the word of one line: its cells join `marked`, its letters `words`.
void TakeWord(const std::vector<Cell>& line, const BoardGrid& board, const WordTest& isWord, std::set<Cell>& marked,
              std::vector<std::string>* words) {
    const std::string text = Board::LettersOf(board, line);
    const auto word = Board::LongestWord(text, isWord);
    if (!word) return;
    for (std::size_t i = word->start; i < word->start + word->length; ++i) marked.insert(line[i]);
    if (words) words->push_back(text.substr(word->start, word->length));
}

// Without points, hug the filled cells and the edges so open space stays in one piece.
int Snugness(const BoardGrid& board, const std::vector<BlockTile>& block, Cell origin) {
    int touching = 0;
    for (const BlockTile& t : block) {
        const Cell c = origin + t.offset;
        for (const Cell step : {Cell{-1, 0}, Cell{1, 0}, Cell{0, -1}, Cell{0, 1}})
            if (!board.IsFree(c + step)) ++touching;
    }
    return touching;
}

std::vector<Cell> OffsetsOf(const std::vector<BlockTile>& block) {
    std::vector<Cell> offsets;
    for (const BlockTile& t : block) offsets.push_back(t.offset);
    return offsets;
}

} // namespace

int Planner::Evaluate(const BoardGrid& original, const std::vector<BlockTile>& block, Cell origin,
                      std::vector<std::string>* words) const {
    BoardGrid board = original;
    for (const BlockTile& t : block) board.Place(origin + t.offset, t.letter);
    std::set<int> rowsDone, columnsDone;
    std::set<Cell> marked;
    for (const BlockTile& t : block) {
        const Cell c = origin + t.offset;
        if (rowsDone.insert(c.row).second)
            TakeWord(Board::LineThrough(board, c, Axis::Row), board, isWord, marked, words);
        if (columnsDone.insert(c.column).second)
            TakeWord(Board::LineThrough(board, c, Axis::Column), board, isWord, marked, words);
    }
    return static_cast<int>(marked.size());
}

std::optional<Placement> Planner::Choose(const BoardGrid& board, const std::vector<BlockTile>& block,
                                         int multiplier) const {
    const std::vector<Cell> offsets = OffsetsOf(block);
    std::optional<Placement> best;
    int bestSnugness = 0;
    for (int row = 0; row < Board::Rows; ++row) {
        for (int column = 0; column < Board::Columns; ++column) {
            const Cell origin{column, row};
            if (!Board::Fits(board, offsets, origin)) continue;
            std::vector<std::string> words;
            const int tiles = Evaluate(board, block, origin, &words);
            const int points = multiplier * tiles * tiles;
            const int snugness = Snugness(board, block, origin);
            if (!best || points > best->points || (points == best->points && snugness > bestSnugness)) {
                best = Placement{origin, points, std::move(words)};
                bestSnugness = snugness;
            }
        }
    }
    return best;
}

} // namespace zuno
