// Word detection of the play driver: after a placement, every row and column through its
// letter tiles is read from the board and the longest dictionary word of three or more letters
// in each line is taken, at most one word per line. Board::Resolve finds the words; the line
// scans here give them the game's pace.
#include <algorithm>
#include <string_view>

#include "play/Board.h"
#include "play/Hand.h"
#include "play/Tile.h"
#include "play/Utf8.h"
#include "play/WordDictionary.h"

namespace zuno {

namespace {

std::size_t IndexOf(Cell c) { return static_cast<std::size_t>(c.row * BoardGrid::Columns + c.column); }

} // namespace

void Hand::ClearCheckMemory() { scanMemory = {}; }

void Hand::LayTile(Cell cell, Tile* tile) {
    if (!tile || !BoardGrid::Inside(cell)) return;
    board.Place(cell, tile->GetLetter());
    tilesAt[IndexOf(cell)] = Ref(tile);
}

std::optional<Cell> Hand::CellOf(const Tile* tile) const {
    if (!tile) return std::nullopt;
    for (int r = 0; r < BoardGrid::Rows; ++r)
        for (int c = 0; c < BoardGrid::Columns; ++c)
            if (tilesAt[IndexOf({c, r})].Get() == tile) return Cell{c, r};
    return std::nullopt;
}

// An exploding tile leaves the board at once: what the board holds is the turn's outcome, while
// the tile glows on until it vanishes.
void Hand::Explode(const Tile* tile) {
    if (const auto cell = CellOf(tile)) {
        board.Clear(*cell);
        tilesAt[IndexOf(*cell)].Reset();
    }
}

// Reads the row, then the column through `tile`, unless this placement read them already. Each
// scan is counted before it starts: a line too short to hold a word ends at once, and `checks`
// must never count it below the scans still running.
void Hand::Check(Tile* tile) {
    const auto cell = CellOf(tile);
    if (!cell || !dict) return;
    const WordDictionary& dictionary = *dict;
    const Cell placed[] = {*cell};
    Resolution found = Board::Resolve(
        board, placed, [&dictionary](std::string_view w) { return dictionary.IsWord(w); }, &scanMemory);
    for (LineScan& scan : found.scans) {
        std::vector<Ref<Tile>> wordTiles;
        if (scan.word)
            for (std::size_t i = scan.word->start; i < scan.word->start + scan.word->length; ++i)
                wordTiles.push_back(tilesAt[IndexOf(scan.cells[i])]);
        ++checks;
        StartRoutine(CheckTrack(std::move(scan), std::move(wordTiles)));
    }
}

// One line scan's pace: one word length every two frames, from the longest down to the
// shortest word length, then the word two frames after its length came up and the end one frame
// later. Counts itself in `checks` while it runs.
Routine Hand::CheckTrack(LineScan scan, std::vector<Ref<Tile>> wordTiles) {
    const std::size_t tries = scan.LengthsTried();
    for (std::size_t tried = 1; tried <= tries; ++tried) {
        co_await NextFrame();
        if (scan.word && tried == tries) break;
        co_await NextFrame();
    }
    if (!scan.word) {
        --checks;
        co_return;
    }

    co_await NextFrame();
    words.emplace_back(Utf8::Characters(scan.text, scan.word->start, scan.word->length));
    marked.insert(marked.end(), wordTiles.begin(), wordTiles.end());
    co_await NextFrame();
    --checks;
}

} // namespace zuno
