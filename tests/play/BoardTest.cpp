#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "play/Board.h"
#include "play/Utf8.h"

namespace zuno {

void PrintTo(const Cell& c, std::ostream* os) { *os << "(" << c.column << ", " << c.row << ")"; }
void PrintTo(const WordSpan& w, std::ostream* os) { *os << "[" << w.start << ", +" << w.length << "]"; }

namespace {

WordTest WordsOf(std::set<std::string> words) {
    return [words = std::move(words)](std::string_view w) { return words.count(std::string(w)) != 0; };
}

TEST(Board, IsTenColumnsByEightRowsWithItsOwnPhysicsLayers) {
    EXPECT_EQ(Board::Columns, 10);
    EXPECT_EQ(Board::Rows, 8);
    EXPECT_EQ(PlayLayers::Board, 6);
    EXPECT_EQ(PlayLayers::Placed, 7);
    EXPECT_EQ(PlayLayers::Hand, 8);
    EXPECT_TRUE(BoardGrid::Inside({0, 0}));
    EXPECT_TRUE(BoardGrid::Inside({9, 7}));
    for (const Cell outside : {Cell{-1, 0}, Cell{10, 0}, Cell{0, -1}, Cell{0, 8}})
        EXPECT_FALSE(BoardGrid::Inside(outside)) << outside.column << ", " << outside.row;
}

// A dropped block's origin lands on the nearest cell centre: x = floor(x) + 0.5, y (and z)
// rounded half to even.
TEST(Board, TheNearestLatticePointIsACellCentre) {
    const std::pair<Vector3, Vector3> cases[] = {
        {{2.0f, 3.5f, 0}, {2.5f, 4, 0}},
        {{1.999f, 2.5f, 0}, {1.5f, 2, 0}},
        {{-6.0f, -0.5f, 0.5f}, {-5.5f, 0, 0}},
        {{-6.01f, 1.5f, 1.5f}, {-6.5f, 2, 2}},
    };
    for (const auto& [p, lattice] : cases) EXPECT_EQ(Board::NearestLatticePoint(p), lattice) << p.x << ", " << p.y;
}

TEST(Board, CellsAndWorldPointsConvertBothWays) {
    const Vector3 first{-6.5f, 4, 0};
    EXPECT_EQ(Board::CellCentre(first, {0, 0}), first);
    EXPECT_EQ(Board::CellCentre(first, {9, 7}), Vector3(2.5f, -3, 0));
    for (const Cell c : {Cell{0, 0}, Cell{3, 5}, Cell{9, 7}}) {
        EXPECT_EQ(Board::CellAt(first, Board::CellCentre(first, c)), c);
        // Float noise from tweens and turns never moves a point to another cell.
        EXPECT_EQ(Board::CellAt(first, Board::CellCentre(first, c) + Vector3(0.3f, -0.3f, 0)), c);
    }
    // Offsets count rows downwards.
    EXPECT_EQ(Board::OffsetCell({1.0000001f, -1.9999999f, 0}), (Cell{1, 2}));
    EXPECT_EQ(Board::OffsetCell({-1, 1, 0}), (Cell{-1, -1}));
}

struct WordCase {
    const char* text;
    std::vector<const char*> words;
    std::optional<WordSpan> expected;
};

TEST(Board, TheWordOfALineIsItsLongestThenItsLeftmost) {
    const WordCase cases[] = {
        {"xcatsx", {"cat", "cats"}, WordSpan{1, 4}},
        {"catdog", {"cat", "dog"}, WordSpan{0, 3}},
        {"dogcat", {"cat", "dog"}, WordSpan{0, 3}},
        {"cat", {"cat"}, WordSpan{0, 3}},
        {"planets", {"plane", "planet", "planets", "net"}, WordSpan{0, 7}},
        {"tac", {"cat"}, std::nullopt},
        {"", {"cat"}, std::nullopt},
        // Two-letter words are in the shipped list, but a line never yields one.
        {"ad", {"ad"}, std::nullopt},
        {"qad", {"ad"}, std::nullopt},
        {"xadx", {"ad", "adx"}, WordSpan{1, 3}},
        // Letters beyond a-z count as one letter each, as they are one tile each.
        {"xété", {"été"}, WordSpan{1, 3}},
        {"étéx", {"été", "téx"}, WordSpan{0, 3}},
        {"éé", {"éé"}, std::nullopt},
        {"étés", {"été", "étés"}, WordSpan{0, 4}},
    };
    for (const WordCase& c : cases) {
        const std::set<std::string> words(c.words.begin(), c.words.end());
        EXPECT_EQ(Board::LongestWord(c.text, WordsOf(words)), c.expected) << c.text;
    }
}

TEST(Board, AWordOfOneLengthIsTheLeftmostAndNeverShorterThanThree) {
    const WordTest words = WordsOf({"ad", "cat", "dog", "a"});
    EXPECT_EQ(Board::WordOfLength("dogcat", 3, words), 0u);
    EXPECT_EQ(Board::WordOfLength("xcat", 3, words), 1u);
    EXPECT_EQ(Board::WordOfLength("xcat", 4, words), std::nullopt);
    EXPECT_EQ(Board::WordOfLength("xad", 2, words), std::nullopt);
    EXPECT_EQ(Board::WordOfLength("a", 1, words), std::nullopt);
    EXPECT_FALSE(Board::CanHoldWord(2));
    EXPECT_TRUE(Board::CanHoldWord(3));
}

TEST(Board, ADropLandsOnlyWhenEverySnappedCellIsFree) {
    using enum PointState;
    struct Case {
        std::vector<PointState> snapped;
        DropVerdict expected;
    };
    const Case cases[] = {
        {{Free, Free, Free}, DropVerdict::Lands},
        {{Free, Taken, Free}, DropVerdict::Refused},
        {{Free, Free, OffBoard}, DropVerdict::Refused},
        {{Taken, OffBoard}, DropVerdict::Refused},
        {{OffBoard, OffBoard, OffBoard}, DropVerdict::OffBoard},
    };
    for (const Case& c : cases) EXPECT_EQ(Board::JudgeDrop(c.snapped), c.expected) << c.snapped.size();
}

struct FitCase {
    const char* name;
    std::vector<Cell> taken;
    std::vector<Cell> blocked;
    std::vector<Cell> offsets;
    Cell origin;
    bool fits;
};

TEST(Board, ABlockFitsWhenEveryLetterTileLiesOnAFreeCell) {
    const std::vector<Cell> bar{{0, 0}, {1, 0}, {2, 0}};
    const FitCase cases[] = {
        {"empty board", {}, {}, bar, {0, 0}, true},
        {"against the right edge", {}, {}, bar, {7, 7}, true},
        {"one tile past the right edge", {}, {}, bar, {8, 0}, false},
        {"origin left of the board", {}, {}, {{1, 0}, {2, 0}}, {-1, 0}, true},
        {"one tile below the board", {}, {}, {{0, 0}, {0, 1}}, {0, 7}, false},
        {"a tile on a letter", {{2, 3}}, {}, bar, {0, 3}, false},
        {"beside a letter", {{3, 3}}, {}, bar, {0, 3}, true},
        {"a tile where the board has no cell", {}, {{1, 1}}, bar, {0, 1}, false},
        {"no letter tiles", {{0, 0}}, {}, {}, {0, 0}, true},
    };
    for (const FitCase& c : cases) {
        BoardGrid grid;
        for (const Cell t : c.taken) grid.Place(t, "q");
        for (const Cell b : c.blocked) grid.Block(b);
        EXPECT_EQ(Board::Fits(grid, c.offsets, c.origin), c.fits) << c.name;
    }
}

// A caller may answer cell by cell, so a misfit must stop the asking.
TEST(Board, TheFitTestStopsAskingAtTheFirstTileThatDoesNotFit) {
    std::vector<Cell> asked;
    const auto isFree = [&asked](Cell c) {
        asked.push_back(c);
        return c.column != 1;
    };
    EXPECT_FALSE(Board::Fits(isFree, std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}}, {0, 4}));
    EXPECT_EQ(asked, (std::vector<Cell>{{0, 4}, {1, 4}}));
}

TEST(Board, ALineIsTheUnbrokenRunOfLettersThroughACell) {
    BoardGrid grid;
    // Row 2: C A T _ D O G; column 1 holds A from row 2 down to row 4, and a blocked cell below.
    const std::pair<Cell, const char*> letters[] = {{{0, 2}, "c"}, {{1, 2}, "a"}, {{2, 2}, "t"}, {{4, 2}, "d"},
                                                    {{5, 2}, "o"}, {{6, 2}, "g"}, {{1, 3}, "x"}, {{1, 4}, "e"}};
    for (const auto& [cell, letter] : letters) grid.Place(cell, letter);
    grid.Block({1, 5});

    const std::vector<Cell> row = Board::LineThrough(grid, {2, 2}, Axis::Row);
    EXPECT_EQ(row, (std::vector<Cell>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(Board::LettersOf(grid, row), "cat");
    EXPECT_EQ(Board::LettersOf(grid, Board::LineThrough(grid, {4, 2}, Axis::Row)), "dog");
    // Columns read top to bottom and end at a cell without a letter.
    EXPECT_EQ(Board::LettersOf(grid, Board::LineThrough(grid, {1, 4}, Axis::Column)), "axe");
    EXPECT_TRUE(Board::LineThrough(grid, {3, 2}, Axis::Row).empty());
    EXPECT_FALSE(grid.IsFree({1, 5}));
    EXPECT_FALSE(grid.HasLetter({1, 5}));
    grid.Clear({1, 5});
    EXPECT_TRUE(grid.IsFree({1, 5}));
}

// A board drawn row by row from the top: one character per cell, '.' free and '#' blocked.
BoardGrid Drawn(const std::vector<std::string>& rows) {
    BoardGrid grid;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int column = 0;
        Utf8::ForEachCharacter(rows[r], [&](std::string_view letter) {
            const Cell c{column++, static_cast<int>(r)};
            if (letter == "#")
                grid.Block(c);
            else if (letter != ".")
                grid.Place(c, std::string(letter));
        });
    }
    return grid;
}

struct ResolveCase {
    const char* name;
    std::vector<std::string> board; // with the new tiles already on it
    std::vector<Cell> placed;       // the new tiles, in the block's tile order
    std::set<std::string> words;    // the dictionary
    std::vector<std::string> found; // in the order found
    std::size_t exploding;
    std::size_t scans;
};

void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }

class Resolving : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolving, ReadsEachNewLineOnceAndExplodesItsWords) {
    const ResolveCase& c = GetParam();
    const BoardGrid board = Drawn(c.board);
    const Resolution r = Board::Resolve(board, c.placed, WordsOf(c.words));
    std::vector<std::string> found;
    for (const FoundWord& w : r.words) {
        found.push_back(w.text);
        // Each word's cells spell it.
        EXPECT_EQ(Board::LettersOf(board, w.cells), w.text);
    }
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(r.exploding.size(), c.exploding);
    EXPECT_EQ(r.scans.size(), c.scans);
    // The board afterwards is the board without the exploding tiles, and only without them.
    BoardGrid expected = board;
    for (const Cell cell : r.exploding) {
        EXPECT_TRUE(board.HasLetter(cell)) << cell.column << ", " << cell.row;
        expected.Clear(cell);
    }
    EXPECT_EQ(r.after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, Resolving,
    ::testing::Values(
        // T, A, P along row 2 under C, A in column 2: both found at their first length, the row first.
        ResolveCase{"CrossingWordsShareTheirTile",
                    {"..c", "..a", "..tap"},
                    {{2, 2}, {3, 2}, {4, 2}},
                    {"cat", "tap"},
                    {"tap", "cat"},
                    5,
                    4},
        // The row XCATG needs three lengths, the column DOG one: the column's word is found first.
        ResolveCase{"FewerLengthsAreFoundFirst",
                    {"....d", "....o", "xcatg"},
                    {{4, 2}},
                    {"cats", "cat", "dog"},
                    {"dog", "cat"},
                    6,
                    2},
        ResolveCase{"TheLongestWordOfALine", {"xcatsx"}, {{5, 0}}, {"cat", "cats"}, {"cats"}, 4, 2},
        ResolveCase{"ALetterBeyondAToZIsOneTile", {"été"}, {{2, 0}}, {"été", "té"}, {"été"}, 3, 2},
        ResolveCase{"TwoTilesAreNeverAWord", {"éé"}, {{1, 0}}, {"éé"}, {}, 0, 2},
        // The row is read through the first tile only: the tiles share the row's memory.
        ResolveCase{"ARowSplitByAGapIsReadOnce", {"cat.dog"}, {{2, 0}, {4, 0}}, {"cat", "dog"}, {"cat"}, 3, 3},
        ResolveCase{"BlockedCellsEndALine", {"ca#t", "...", "..."}, {{3, 0}}, {"cat"}, {}, 0, 2},
        ResolveCase{"NoWordLeavesTheBoard", {"qqq"}, {{0, 0}, {1, 0}, {2, 0}}, {"cat"}, {}, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The play driver reads the tiles of one placement one call at a time; the memory keeps a line
// from being read twice.
TEST(Board, TheScanMemoryCarriesOverBetweenCalls) {
    const BoardGrid board = Drawn({"cats"});
    const WordTest isWord = WordsOf({"cats"});
    ScanMemory memory;
    const Cell first[] = {{2, 0}};
    const Cell second[] = {{3, 0}};
    const Resolution a = Board::Resolve(board, first, isWord, &memory);
    const Resolution b = Board::Resolve(board, second, isWord, &memory);
    ASSERT_EQ(a.words.size(), 1u);
    EXPECT_EQ(a.scans.size(), 2u);
    EXPECT_TRUE(b.words.empty());
    ASSERT_EQ(b.scans.size(), 1u); // only the new column
    EXPECT_EQ(b.scans[0].axis, Axis::Column);
}

// How many word lengths a scan tries: its pace in the play driver.
TEST(Board, AScanTriesLengthsFromTheLongestDownToItsWord) {
    const struct {
        const char* line;
        std::set<std::string> words;
        std::size_t tried;
    } cases[] = {
        {"cats", {"cats"}, 1}, {"xcatsx", {"cat"}, 4}, {"qqqq", {}, 2}, {"qq", {}, 0}, {"ééé", {"ééé"}, 1},
    };
    for (const auto& c : cases) {
        const BoardGrid board = Drawn({c.line});
        EXPECT_EQ(Board::ScanLine(board, {0, 0}, Axis::Row, WordsOf(c.words)).LengthsTried(), c.tried) << c.line;
    }
}

// The board is a plain value: a copy is the same board, and a letter of two bytes stays whole.
TEST(Board, TheGridIsAValueThatKeepsWholeLetters) {
    BoardGrid grid = Drawn({"é#a"});
    const BoardGrid copy = grid;
    EXPECT_EQ(copy, grid);
    EXPECT_EQ(grid.LetterAt({0, 0}), "é");
    EXPECT_EQ(grid.LetterAt({10, 0}), "");
    EXPECT_FALSE(grid.IsFree({1, 0}));
    grid.Clear({1, 0});
    EXPECT_NE(copy, grid);
    grid.Place({1, 0}, "");
    EXPECT_EQ(copy, grid); // a tile without a letter blocks its cell
}

} // namespace
} // namespace zuno
