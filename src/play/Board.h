#pragma once
#include <array>
#include <bitset>
#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

// The rules of the board in one place: its size, its physics layers, the lattice, the longest
// word of a line and the fit test of a block. Plain functions over plain data; the play
// driver's routines add the timing, and the bot and the tests call the same functions.

namespace zuno {

// Physics layers of the play scene.
namespace PlayLayers {
inline constexpr int Board = 6;  // board cells
inline constexpr int Placed = 7; // tiles of placed blocks
inline constexpr int Hand = 8;   // tiles of the block in the hand
} // namespace PlayLayers

// A board cell, column 0 on the left and row 0 at the top; also a whole-cell offset, with rows
// counted downwards.
struct Cell {
    int column = 0;
    int row = 0;
    constexpr Cell operator+(Cell o) const { return {column + o.column, row + o.row}; }
    constexpr auto operator<=>(const Cell&) const = default;
};

// Where a word lies in a line's letters, counted in characters.
struct WordSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    constexpr bool operator==(const WordSpan&) const = default;
};

// What a lattice point holds for a tile that would land there.
enum class PointState {
    Free,    // a board cell without a placed tile
    Taken,   // a board cell holding a placed tile
    OffBoard // no board cell
};

// What releasing a block does.
enum class DropVerdict {
    Lands,   // every letter tile snaps onto a free cell
    Refused, // some snap onto the board, but not all onto free cells
    OffBoard // no letter tile would snap onto the board
};

// Answers whether a string is a word of the dictionary.
using WordTest = std::function<bool(std::string_view)>;

enum class Axis {
    Row,   // read left to right
    Column // read top to bottom
};

// What the board holds, cell by cell: free, a letter tile, or blocked (no board cell there, or a
// tile without a letter). Cells outside the board read as blocked. A plain value: the play driver
// owns the one that is played, and the bot and the tests make their own.
class BoardGrid {
public:
    static constexpr int Columns = 10;
    static constexpr int Rows = 8;

    static constexpr bool Inside(Cell c) { return c.column >= 0 && c.column < Columns && c.row >= 0 && c.row < Rows; }
    bool IsFree(Cell c) const { return Inside(c) && letters[Index(c)].empty() && !blocked[Index(c)]; }
    bool HasLetter(Cell c) const { return Inside(c) && !letters[Index(c)].empty(); }
    // The cell's letter, one UTF-8 character as the tile shows it; empty for none.
    const std::string& LetterAt(Cell c) const { return Inside(c) ? letters[Index(c)] : NoLetter(); }

    // Each of these ignores a cell outside the board. A tile without a letter blocks its cell.
    void Place(Cell c, std::string letter);
    void Block(Cell c);
    void Clear(Cell c);

    bool operator==(const BoardGrid&) const = default;

private:
    static constexpr std::size_t Index(Cell c) { return static_cast<std::size_t>(c.row * Columns + c.column); }
    static const std::string& NoLetter();

    std::array<std::string, Columns * Rows> letters{};
    std::bitset<Columns * Rows> blocked;
};

// One line read for a placement: its cells from the left (top) end, and the word taken from it.
struct LineScan {
    Axis axis = Axis::Row;
    std::vector<Cell> cells;
    std::string text;
    std::optional<WordSpan> word;
    // The word lengths a scan tries, longest first, until it finds the word or runs out.
    std::size_t LengthsTried() const;
};

// A word taken for a placement and the cells of its tiles.
struct FoundWord {
    std::string text;
    std::vector<Cell> cells;
    bool operator==(const FoundWord&) const = default;
};

// The rows and columns already read for a placement; each is read once.
struct ScanMemory {
    std::vector<int> rows;
    std::vector<int> columns;
};

// What a placement does to the board.
struct Resolution {
    // Every line read, in the order the reads start: for each new tile its row, then its column.
    std::vector<LineScan> scans;
    // The words in the order a player sees them found: a word that needed fewer lengths first,
    // and of those the one read first.
    std::vector<FoundWord> words;
    // The cells whose tiles explode, each once, in the order of the words.
    std::vector<Cell> exploding;
    // The board once the exploding tiles are gone.
    BoardGrid after;
};

namespace Board {

inline constexpr int Columns = BoardGrid::Columns;
inline constexpr int Rows = BoardGrid::Rows;
// Shorter runs of letters are never words, whatever the dictionary holds.
inline constexpr std::size_t MinWordLength = 3;
// Radius of the occupancy queries around lattice points.
inline constexpr float LatticeRadius = 0.1f;

// Cell centres lie one world unit apart at x = k + 0.5 and y = j. The nearest lattice point to
// `p`: x = floor(x) + 0.5, y and z rounded half to even. A dropped block snaps its origin there,
// and word detection tells rows and columns apart by it.
Vector3 NearestLatticePoint(Vector3 p);
// The centre of `cell` on a board whose top-left cell is centred at `gridFirst`.
Vector3 CellCentre(Vector3 gridFirst, Cell cell);
// The cell whose centre is nearest to `p`.
Cell CellAt(Vector3 gridFirst, Vector3 p);
// A world offset of whole units as a cell offset (rows count downwards).
Cell OffsetCell(Vector3 offset);

// The verdict on a release whose letter tiles would snap to points in the states `snapped`.
DropVerdict JudgeDrop(std::span<const PointState> snapped);

// Whether a run of `letters` letters is long enough to hold a word.
constexpr bool CanHoldWord(std::size_t letters) { return letters >= MinWordLength; }
// The leftmost start of a word of exactly `length` letters in `text`; none for a length too
// short to be a word. Texts are UTF-8, and starts and lengths count characters, so a letter
// beyond a-z is one letter, as it is one tile.
std::optional<std::size_t> WordOfLength(std::string_view text, std::size_t length, const WordTest& isWord);
// The word a line yields: the longest, and of those the leftmost (topmost).
std::optional<WordSpan> LongestWord(std::string_view text, const WordTest& isWord);

// Whether a block whose letter tiles lie at `offsets` from its origin fits with its origin at
// `origin`: every tile on a free cell. `isFree` is asked cell by cell, and no more once a tile
// does not fit.
bool Fits(const std::function<bool(Cell)>& isFree, std::span<const Cell> offsets, Cell origin);
bool Fits(const BoardGrid& grid, std::span<const Cell> offsets, Cell origin);

// The unbroken run of letter tiles through `cell` along `axis`, left to right or top to bottom;
// empty when `cell` holds no letter.
std::vector<Cell> LineThrough(const BoardGrid& grid, Cell cell, Axis axis);
// The letters of `cells`, in order.
std::string LettersOf(const BoardGrid& grid, std::span<const Cell> cells);
// The line through `cell` along `axis` and the word it yields.
LineScan ScanLine(const BoardGrid& grid, Cell cell, Axis axis, const WordTest& isWord);

// Resolves a placement on `board`, which already holds the new letter tiles at `placed` (in the
// block's tile order): the row, then the column through each new tile is read unless `memory`
// says it was read already, and each line yields its longest word. `memory` carries over between
// calls for one placement; without it the placement starts afresh.
Resolution Resolve(const BoardGrid& board, std::span<const Cell> placed, const WordTest& isWord,
                   ScanMemory* memory = nullptr);

} // namespace Board
} // namespace zuno
