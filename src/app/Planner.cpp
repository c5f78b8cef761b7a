/*
 * Picks a spot for a block by trying its origin at each grid cell where the block fits. Each trial
 * runs on a copy of the board and is ranked by points first, then by how tightly the block sits.
 * No placement comes back when nothing fits.
 */
#include "app/Planner.h"

#include "play/Score.h"

namespace zuno {

namespace {

// Without points, hug the filled cells and the edges so open space stays in one piece.
int Snugness(const BoardGrid& board, const std::vector<BlockTile>& block, Cell origin) {
    // Counts tile sides, not distinct cells: one filled cell bordering two tiles of the block adds
    // 2.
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

// Does not test the spot itself; Choose calls it only after Board::Fits has accepted the origin.
Resolution Planner::Evaluate(const BoardGrid& original, const std::vector<BlockTile>& block, Cell origin) const {
    BoardGrid board = original;
    std::vector<Cell> placed;
    for (const BlockTile& t : block) {
        placed.push_back(origin + t.offset);
        board.Place(placed.back(), t.letter);
    }
    return Board::Resolve(board, placed, isWord);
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
            const Resolution outcome = Evaluate(board, block, origin);
            std::vector<std::string> words;
            for (const FoundWord& word : outcome.words) words.push_back(word.text);
            const int points = Score::Points(static_cast<int>(outcome.exploding.size()), multiplier);
            const int snugness = Snugness(board, block, origin);
            // Points outrank snugness: 30 points with snugness 1 beat 20 with snugness 8. Both
            // comparisons are strict, so on a full tie the earlier spot, by row and then column,
            // stays.
            if (!best || points > best->points || (points == best->points && snugness > bestSnugness)) {
                best = Placement{origin, points, std::move(words)};
                bestSnugness = snugness;
            }
        }
    }
    return best;
}

} // namespace zuno
