#include <algorithm>

#include "testkit/PlayFixture.h"

namespace zuno::testkit {
namespace {

// How the lines through a dropped bar of three read, one case per row of the table.
struct LineCase {
    const char* name;
    const char* words;  // the fixture's word list
    const char* placed; // letters already on the board
    bool placedDown;    // placed letters run down a column from (0, 0), else along row 3 from (0, 3)
    const char* block;  // the bar's letters, left to right
    int column, row;    // where the bar's first tile lands
    std::vector<std::string> expected;
    int points;
};

// Test names carry the case's name; this keeps gtest from dumping the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineReading : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineReading, TakesTheLongestWordOfEachLine) {
    const LineCase& c = GetParam();
    PlayFixture play(c.words);
    play.PlaceWord(0, c.placedDown ? 0 : 3, c.placed, c.placedDown);
    TileBlock* block = play.NextBlock(c.block);
    ASSERT_NE(block, nullptr);
    play.DragTo(block, c.column, c.row);
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->words, c.expected);
    EXPECT_EQ(turn->points, c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineReading,
    ::testing::Values(LineCase{"XcatsxGivesCats", "cat\ncats\nsat\n", "xca", false, "tsx", 3, 3, {"cats"}, 16},
                      LineCase{"CatdogGivesCatOnly", "cat\ndog\n", "cat", false, "dog", 3, 3, {"cat"}, 9},
                      // C and A down column 0 from the top, T in the bar below them: the column reads CAT.
                      LineCase{"ColumnReadsTopToBottom", "cat\n", "ca", true, "tqq", 0, 2, {"cat"}, 9},
                      // T and A down the column, C below: the column reads TAC, not CAT.
                      LineCase{"ColumnNeverReadsUpwards", "cat\n", "ta", true, "cqq", 0, 2, {}, 0},
                      LineCase{"ShortLinesFormNothing", "cat\n", "", false, "qcq", 3, 3, {}, 0},
                      // The shipped list holds two-letter words; a line never yields one.
                      LineCase{"TwoLetterWordsNeverCount", "ad\nqa\n", "", false, "qad", 3, 3, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A line is read by characters: "été" is three tiles, and two tiles of "é" are never a word.
TEST(WordTurn, LettersBeyondAToZAreOneTileEach) {
    PlayFixture play("été\néé\n", {OneTile()});
    play.PlaceLetter(2, 3, "é");
    play.PlaceLetter(3, 3, "t");
    play.PlaceLetter(5, 6, "é");
    TileBlock* block = play.NextBlock("é");
    EXPECT_EQ(block->tiles.front()->letterText->text, "É");
    play.DragTo(block, 4, 3);
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->words, std::vector<std::string>{"été"});
    EXPECT_EQ(turn->points, 9);

    TileBlock* second = play.NextBlock("é", block);
    ASSERT_NE(second, nullptr);
    play.DragTo(second, 6, 6);
    const TurnRecord* pair = play.WaitForTurn();
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->words.empty());
    EXPECT_EQ(pair->points, 0);
}

TEST(WordTurn, ALineOfTwoLettersIsNeverAWord) {
    PlayFixture play("ad\nmd\n", {OneTile()});
    play.PlaceLetter(2, 3, "a");
    play.PlaceLetter(3, 2, "m");
    TileBlock* block = play.NextBlock("d");
    play.DragTo(block, 3, 3); // the row reads AD, the column MD
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(turn->words.empty());
    EXPECT_EQ(turn->points, 0);
    EXPECT_EQ(play.score->multi->text, "x2");
}

// Each scan that outlasts Check counts once from the moment it starts; a line too short for a
// word ends at once and leaves the count as it was.
TEST(WordTurn, EveryLastingScanCountsOnceUntilItEnds) {
    struct Case {
        const char* name;
        const char* rowLetters;    // left of the tile, along row 3
        const char* columnLetters; // above the tile, down column 2
        int lasting;
    };
    const Case cases[] = {
        {"row only", "ca", "", 1},
        {"column only", "", "ca", 1},
        {"both", "ca", "ca", 2},
        {"neither", "c", "", 0},
    };
    for (const Case& c : cases) {
        PlayFixture play("cat\n");
        const std::string row = c.rowLetters, column = c.columnLetters;
        play.PlaceWord(2 - static_cast<int>(row.size()), 3, row);
        play.PlaceWord(2, 3 - static_cast<int>(column.size()), column, true);
        Tile* tile = play.PlaceLetter(2, 3, "t");
        play.hand->ClearCheckMemory();
        play.hand->Check(tile);
        EXPECT_EQ(play.hand->Checks(), c.lasting) << c.name;
        play.hand->Check(tile); // both lines are scanned already
        EXPECT_EQ(play.hand->Checks(), c.lasting) << c.name;
        // A scan that finds its word at the first length records it two frames on and ends
        // one frame later.
        play.world.Step(2);
        EXPECT_EQ(play.hand->Checks(), c.lasting) << c.name;
        EXPECT_EQ(play.hand->Words().size(), static_cast<std::size_t>(c.lasting)) << c.name;
        play.world.Step();
        EXPECT_EQ(play.hand->Checks(), 0) << c.name;
    }
}

TEST(WordTurn, ExplodesTheWordAndLeavesTheRestOfTheLine) {
    PlayFixture play("cat\ndog\n");
    std::vector<Tile*> cat = play.PlaceWord(0, 3, "cat");
    TileBlock* block = play.NextBlock("dog");
    play.DragTo(block, 3, 3);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    // The tiles still occupy their cells while they glow, and are gone after the delay.
    play.world.StepSeconds(2.0f);
    EXPECT_TRUE(cat[0]->gameObject().ActiveSelf());
    play.world.StepSeconds(0.6f);
    for (Tile* tile : cat) EXPECT_FALSE(tile->gameObject().ActiveSelf());
    for (const Ref<Tile>& tile : block->tiles) EXPECT_TRUE(tile->gameObject().ActiveSelf());
    EXPECT_EQ(play.score->Total(), 9);
}

TEST(WordTurn, CrossingWordsShareTheirTileOnce) {
    PlayFixture play("cat\ntap\n");
    play.PlaceWord(2, 0, "ca", true);
    TileBlock* block = play.NextBlock("tap");
    play.DragTo(block, 2, 2);
    // Both scans record in the same frame, the row before the column; the T is marked twice.
    bool sawBoth = false;
    for (int i = 0; i < 60 && !sawBoth; ++i) {
        play.world.Step();
        if (play.hand->Words().size() == 2) {
            sawBoth = true;
            EXPECT_EQ(play.hand->Marked().size(), 6u);
            const Tile* t = block->tiles[0].Get();
            EXPECT_EQ(std::count(play.hand->Marked().begin(), play.hand->Marked().end(), t), 2);
        }
    }
    EXPECT_TRUE(sawBoth);
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->words, (std::vector<std::string>{"tap", "cat"}));
    EXPECT_EQ(turn->points, 25); // five distinct tiles
}

TEST(WordTurn, RecordsTheBlockAndItsCellsForObservers) {
    PlayFixture play("cat\n");
    TileBlock* block = play.NextBlock("cat");
    play.DragTo(block, 4, 6);
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->letters, (std::vector<std::string>{"c", "a", "t"}));
    EXPECT_EQ(turn->cells, (std::vector<std::array<int, 2>>{{4, 6}, {5, 6}, {6, 6}}));
    EXPECT_EQ(turn->multiplier, 1);
    EXPECT_EQ(turn->score, 9);
    // The points join the score two seconds after they are shown.
    EXPECT_EQ(play.score->Total(), 0);
    play.world.StepSeconds(2.05f);
    EXPECT_EQ(play.score->Total(), 9);
}

TEST(WordTurn, WordlessPlacementsRaiseTheMultiplierUntilAWordUsesIt) {
    PlayFixture play("cats\n");
    play.PlaceLetter(0, 7, "c");
    TileBlock* first = play.NextBlock("qqq");
    play.DragTo(first, 0, 0);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    EXPECT_EQ(play.score->multi->text, "x2");

    TileBlock* second = play.NextBlock("qqq", first);
    play.DragTo(second, 5, 0);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    EXPECT_EQ(play.score->multi->text, "x3");

    TileBlock* third = play.NextBlock("ats", second);
    play.DragTo(third, 1, 7);
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->points, 48);
    EXPECT_EQ(turn->multiplier, 3);
    EXPECT_EQ(play.score->multi->text, "x3");
    play.world.StepSeconds(2.05f);
    EXPECT_EQ(play.score->Total(), 48);
    EXPECT_EQ(play.score->multi->text, "x1");
    EXPECT_EQ(play.score->Moves(), 3);
}

TEST(WordTurn, AWordlessTurnSpawnsTheNextBlockAfterAShortPause) {
    PlayFixture play("cat\n");
    TileBlock* block = play.NextBlock("qqq");
    play.DragTo(block, 0, 0);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    play.world.StepSeconds(0.25f);
    EXPECT_EQ(play.hand->Current(), block);
    play.world.StepSeconds(0.1f);
    EXPECT_NE(play.hand->Current(), block);
}

// Points are a square times the multiplier, so 201 cannot be made; 200 and 225 sit on either
// side of the threshold.
TEST(MascotRequests, BigRoundIsAskedForAboveTwoHundredPoints) {
    for (const auto& [multiplier, expectBigRound] : {std::pair{8, false}, std::pair{9, true}}) {
        PlayFixture play("crate\n");
        auto* dude = CreateGameObject("Dude")->AddComponent<RecordingDude>();
        play.UseMascot(dude);
        play.PlaceWord(0, 3, "cr");
        TileBlock* block = play.NextBlock("ate");
        play.score->Restore(0, multiplier, 0);
        play.DragTo(block, 2, 3);
        const TurnRecord* turn = play.WaitForTurn();
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(turn->points, multiplier * 25);
        play.world.StepSeconds(2.6f);
        std::vector<Tutorial> expected{Tutorial::Word, Tutorial::MultiReset};
        if (expectBigRound) expected.push_back(Tutorial::BigRound);
        EXPECT_EQ(dude->requests, expected) << "multiplier " << multiplier;
        EXPECT_EQ(dude->reactions, 1);
        // A mascot that accepted nothing leaves the spawn to the hand.
        EXPECT_NE(play.hand->Current(), block);
    }
}

TEST(MascotRequests, WordlessTurnAsksForTheMultiplierStepsAndAVeryNiceWordIsNoticed) {
    PlayFixture play("bum\n");
    auto* dude = CreateGameObject("Dude")->AddComponent<RecordingDude>();
    play.UseMascot(dude);
    // With a mascot present the first block waits a second for its introduction.
    play.world.StepSeconds(0.9f);
    EXPECT_FALSE(play.hand->Current());
    TileBlock* first = play.NextBlock("qqq");
    play.DragTo(first, 0, 0);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    play.world.StepSeconds(0.35f);
    EXPECT_EQ(dude->requests, (std::vector<Tutorial>{Tutorial::Multiplier, Tutorial::Three}));
    EXPECT_EQ(dude->reactions, 0);

    TileBlock* second = play.NextBlock("bum", first);
    play.DragTo(second, 0, 5);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    EXPECT_EQ(dude->reactions, 1);
    EXPECT_TRUE(dude->lastVeryNice);
}

TEST(SpawnedBlock, ShowsUpperCaseLettersUprightInEveryTurn) {
    PlayFixture play("cat\n", {MakeBlockTemplate({{0, 0}, {1, 0}, {2, 0}}, {90})});
    TileBlock* block = play.NextBlock("");
    ASSERT_NE(block, nullptr);
    EXPECT_NEAR(block->transform().Rotation().ZDegrees(), 90, 1e-3);
    for (const Ref<Tile>& tile : block->tiles) {
        EXPECT_NEAR(tile->transform().Rotation().ZDegrees(), 0, 1e-3);
        ASSERT_EQ(tile->GetLetter().size(), 1u);
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(tile->GetLetter()[0])));
        EXPECT_EQ(tile->letterText->text[0], std::toupper(static_cast<unsigned char>(tile->GetLetter()[0])));
    }
    // Turned with the block, the bar stands on end in the hand, centred on the hand position.
    EXPECT_NEAR(block->tiles[1]->transform().Position().x, MainSceneLayout::HandPosition.x, 1e-3);
    EXPECT_NEAR(block->tiles[1]->transform().Position().y, MainSceneLayout::HandPosition.y, 1e-3);
    EXPECT_NEAR(block->tiles[2]->transform().Position().y, MainSceneLayout::HandPosition.y + 1, 1e-3);
}

// The play driver's board follows the turn: the block's letters are on it from the drop, and the
// tiles of a word leave it when they explode, while the rest of the line stays.
TEST(WordTurn, TheBoardHoldsTheDropAndLosesTheWordsTiles) {
    PlayFixture play("cat\n");
    play.PlaceWord(0, 3, "ca");
    play.PlaceLetter(5, 3, "é");
    TileBlock* block = play.NextBlock("tqq");
    EXPECT_EQ(play.hand->BoardState().LetterAt({0, 3}), "c");
    EXPECT_EQ(play.hand->BoardState().LetterAt({5, 3}), "é");
    play.HoldOver(block, PlayFixture::Cell(2, 3));
    play.world.Release();
    play.world.Step();
    // Landed, not yet read: the letters are on the board at the cells they snap to.
    for (const auto& [column, letter] : {std::pair{2, "t"}, std::pair{3, "q"}, std::pair{4, "q"}})
        EXPECT_EQ(play.hand->BoardState().LetterAt({column, 3}), letter) << column;
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->words, std::vector<std::string>{"cat"});
    const BoardGrid& board = play.hand->BoardState();
    for (const int column : {0, 1, 2}) EXPECT_TRUE(board.IsFree({column, 3})) << column;
    for (const int column : {3, 4}) EXPECT_EQ(board.LetterAt({column, 3}), "q") << column;
    EXPECT_EQ(board.LetterAt({5, 3}), "é");
}

// A board laid before play is the board the game plays on: its words are read and its tiles
// explode.
TEST(WordTurn, ABoardLaidBeforePlayIsPlayedOn) {
    PlayFixture play("dog\n");
    std::vector<Tile*> laid = play.PlaceWord(4, 0, "do", true);
    TileBlock* block = play.NextBlock("gqq");
    play.DragTo(block, 4, 2);
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->words, std::vector<std::string>{"dog"});
    EXPECT_EQ(turn->points, 9);
    EXPECT_FALSE(play.hand->CellOf(laid[0]));
    EXPECT_TRUE(play.hand->BoardState().IsFree({4, 0}));
}

} // namespace
} // namespace zuno::testkit
