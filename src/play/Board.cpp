/*
 * Implements the board rules as functions over a grid value, from snapping points to cells up to
 * resolving a whole placement. Resolve drives the word search: ScanLine collects the run of
 * letters through a tile, LongestWord picks a word from it, and the word's character positions
 * lead back to cells. That mapping relies on each tile holding exactly one character, so a line's
 * text and its cells share indices.
 */
#include "play/Board.h"

#include <algorithm>
#include <cmath>

#include "play/Utf8.h"

namespace zuno {

const std::string& BoardGrid::NoLetter() {
    static const std::string none;
    return none;
}

void BoardGrid::Place(Cell c, std::string letter) {
    if (!Inside(c)) return;
    // Must come before the move below, which leaves the letter's contents unspecified.
    blocked[Index(c)] = letter.empty();
    letters[Index(c)] = std::move(letter);
}

void BoardGrid::Block(Cell c) {
    if (!Inside(c)) return;
    letters[Index(c)].clear();
    blocked[Index(c)] = true;
}

void BoardGrid::Clear(Cell c) {
    if (!Inside(c)) return;
    letters[Index(c)].clear();
    blocked[Index(c)] = false;
}

// Counts from the full line down to the length found. Six letters with a four-letter word take 6 -
// 4 + 1 = 3 tries; without a word the lengths 6, 5, 4 and 3 make 4.
std::size_t LineScan::LengthsTried() const {
    const std::size_t letters = Utf8::CharacterCount(text);
    if (!Board::CanHoldWord(letters)) return 0;
    return word ? letters - word->length + 1 : letters - Board::MinWordLength + 1;
}

namespace Board {

namespace {

int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }

} // namespace

Vector3 NearestLatticePoint(Vector3 p) {
    return {std::floor(p.x) + 0.5f, Mathf::RoundHalfEven(p.y), Mathf::RoundHalfEven(p.z)};
}

Vector3 CellCentre(Vector3 gridFirst, Cell cell) {
    return gridFirst + Vector3{static_cast<float>(cell.column), static_cast<float>(-cell.row), 0};
}

// The inverse of CellCentre, with y subtracted the other way because rows grow downwards. From a
// first cell at (0.5, 7), the point (2.6, 4.8) gives column 2, row 2. The result may lie outside
// the board.
Cell CellAt(Vector3 gridFirst, Vector3 p) { return {RoundToInt(p.x - gridFirst.x), RoundToInt(gridFirst.y - p.y)}; }

Cell OffsetCell(Vector3 offset) { return {RoundToInt(offset.x), -RoundToInt(offset.y)}; }

// A mix of free cells and points off the board is refused, since neither count then covers the
// whole list. An empty list counts as all free and lands.
DropVerdict JudgeDrop(std::span<const PointState> snapped) {
    const auto count = [snapped](PointState state) { return std::count(snapped.begin(), snapped.end(), state); };
    if (count(PointState::Free) == static_cast<std::ptrdiff_t>(snapped.size())) return DropVerdict::Lands;
    if (count(PointState::OffBoard) == static_cast<std::ptrdiff_t>(snapped.size())) return DropVerdict::OffBoard;
    return DropVerdict::Refused;
}

std::optional<std::size_t> WordOfLength(std::string_view text, std::size_t length, const WordTest& isWord) {
    if (!CanHoldWord(length)) return std::nullopt;
    const std::vector<std::size_t> starts = Utf8::CharacterStarts(text);
    // The list has one entry more than there are characters, so starts[start + length] stays a
    // valid index for a word that ends the text.
    const std::size_t characters = starts.size() - 1;
    for (std::size_t start = 0; start + length <= characters; ++start)
        if (isWord(text.substr(starts[start], starts[start + length] - starts[start]))) return start;
    return std::nullopt;
}

std::optional<WordSpan> LongestWord(std::string_view text, const WordTest& isWord) {
    // Stopping below the minimum word length also keeps the unsigned counter from wrapping past
    // zero.
    for (std::size_t length = Utf8::CharacterCount(text); CanHoldWord(length); --length)
        if (const auto start = WordOfLength(text, length, isWord)) return WordSpan{*start, length};
    return std::nullopt;
}

bool Fits(const std::function<bool(Cell)>& isFree, std::span<const Cell> offsets, Cell origin) {
    // A block without offsets fits anywhere, as there is no tile to fail the test.
    return std::all_of(offsets.begin(), offsets.end(), [&](Cell offset) { return isFree(origin + offset); });
}

bool Fits(const BoardGrid& grid, std::span<const Cell> offsets, Cell origin) {
    return Fits([&grid](Cell c) { return grid.IsFree(c); }, offsets, origin);
}

std::vector<Cell> LineThrough(const BoardGrid& grid, Cell cell, Axis axis) {
    std::vector<Cell> line;
    if (!grid.HasLetter(cell)) return line;
    const Cell step = axis == Axis::Row ? Cell{1, 0} : Cell{0, 1};
    const Cell back{-step.column, -step.row};
    Cell first = cell;
    while (grid.HasLetter(first + back)) first = first + back;
    for (Cell c = first; grid.HasLetter(c); c = c + step) line.push_back(c);
    return line;
}

std::string LettersOf(const BoardGrid& grid, std::span<const Cell> cells) {
    std::string text;
    for (const Cell c : cells) text += grid.LetterAt(c);
    return text;
}

LineScan ScanLine(const BoardGrid& grid, Cell cell, Axis axis, const WordTest& isWord) {
    LineScan scan;
    scan.axis = axis;
    scan.cells = LineThrough(grid, cell, axis);
    scan.text = LettersOf(grid, scan.cells);
    scan.word = LongestWord(scan.text, isWord);
    return scan;
}

// Works in three passes: read the lines, order the words found, then clear their cells. The board
// is not changed during the reads, so crossing words can share a tile.
Resolution Resolve(const BoardGrid& board, std::span<const Cell> placed, const WordTest& isWord, ScanMemory* memory) {
    ScanMemory fresh;
    ScanMemory& done = memory ? *memory : fresh;
    const auto firstTime = [](std::vector<int>& seen, int line) {
        // The line is recorded as soon as it is asked for, so several tiles placed in one row
        // cause a single read of that row.
        if (std::find(seen.begin(), seen.end(), line) != seen.end()) return false;
        seen.push_back(line);
        return true;
    };
    Resolution result;
    for (const Cell c : placed) {
        if (firstTime(done.rows, c.row)) result.scans.push_back(ScanLine(board, c, Axis::Row, isWord));
        if (firstTime(done.columns, c.column)) result.scans.push_back(ScanLine(board, c, Axis::Column, isWord));
    }

    // A scan tries one length every two frames, so the word that needs fewer lengths is found
    // first; scans that find theirs in the same frame report in the order they started.
    std::vector<const LineScan*> finders;
    // The pointers stay valid because no scan is added after this point.
    for (const LineScan& scan : result.scans)
        if (scan.word) finders.push_back(&scan);
    // A four-letter word in a five-letter line takes 2 tries and comes before a five-letter word
    // in an eight-letter line, which takes 4. The stable sort keeps reading order for ties.
    std::stable_sort(finders.begin(), finders.end(),
                     [](const LineScan* a, const LineScan* b) { return a->LengthsTried() < b->LengthsTried(); });
    for (const LineScan* scan : finders) {
        FoundWord word{std::string(Utf8::Characters(scan->text, scan->word->start, scan->word->length)), {}};
        for (std::size_t i = scan->word->start; i < scan->word->start + scan->word->length; ++i) {
            const Cell c = scan->cells[i];
            word.cells.push_back(c);
            // A tile where two words cross is listed in both words but explodes once.
            if (std::find(result.exploding.begin(), result.exploding.end(), c) == result.exploding.end())
                result.exploding.push_back(c);
        }
        result.words.push_back(std::move(word));
    }
    result.after = board;
    for (const Cell c : result.exploding) result.after.Clear(c);
    return result;
}

} // namespace Board
} // namespace zuno
