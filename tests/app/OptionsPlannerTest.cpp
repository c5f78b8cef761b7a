#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Planner.h"

namespace zuno {
namespace {

std::optional<Options> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "zuno");
    return ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(Options, ReadsTheAutoplayCommandLine) {
    std::string error;
    auto o = Parse({"--headless", "--autoplay", "--games", "20", "--seed", "7", "--trace", "t.jsonl"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, Options::Mode::Autoplay);
    EXPECT_EQ(o->games, 20);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->traceFile, "t.jsonl");
    EXPECT_TRUE(o->decorations);
    EXPECT_FALSE(o->sound) << "bot games are silent unless asked";

    o = Parse({"--headless", "--autoplay", "--no-decorations", "--sound"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->decorations);
    EXPECT_TRUE(o->sound);

    o = Parse({"--screenshot", "a.png", "--size", "800x450", "--autoplay-turns", "3"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, Options::Mode::Screenshot);
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 450);
    EXPECT_LT(o->screenshotSeconds, 0) << "no --seconds keeps the usual wait";

    o = Parse({"--screenshot", "a.png", "--autoplay-turns", "0", "--seconds", "2.5"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FLOAT_EQ(o->screenshotSeconds, 2.5f);
    EXPECT_EQ(o->screenshotScene, "Main") << "the play scene unless another is named";
    for (const char* scene : {"Start", "Name", "Main"}) {
        o = Parse({"--screenshot", "a.png", "--scene", scene}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->screenshotScene, scene);
    }
    o = Parse({"--debug"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->debug);
}

// Numbers are decimal ("010" is ten, not eight), a value may follow "=", the last of a repeated
// option wins, and headless suits every mode without a window.
TEST(Options, ReadsNumbersAndFormsAsTyped) {
    std::string error;
    auto o = Parse({"--headless", "--autoplay", "--games", "010", "--seed=0", "--games=12"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->games, 12);
    EXPECT_EQ(o->seed, 0u);
    EXPECT_TRUE(o->seedGiven);
    o = Parse({"--headless", "--autoplay", "--games", "010", "--seed", "18446744073709551615"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->games, 10);
    EXPECT_EQ(o->seed, 18446744073709551615u);
    o = Parse({"--headless", "--screenshot", "a.png", "--size", "0640x0480", "--seconds", "0.25"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, Options::Mode::Screenshot);
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->height, 480);
    EXPECT_FLOAT_EQ(o->screenshotSeconds, 0.25f);
    o = Parse({"--headless", "--export-sounds", "out"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, Options::Mode::ExportSounds);
    EXPECT_EQ(o->exportDir, "out");
    o = Parse({"--version", "--games", "0"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, Options::Mode::Version);
    EXPECT_FALSE(Parse({"--headless"}, error));
}

TEST(Options, RejectsBadInputWithOneClearLine) {
    const std::vector<std::vector<const char*>> bad = {
        {"--games", "0", "--headless", "--autoplay"},
        {"--games", "many", "--headless", "--autoplay"},
        {"--seed", "-3"},
        {"--size", "12"},
        {"--frobnicate"},
        {"--autoplay"},
        {"--headless"},
        {"--trace", "x"},
        {"--words"},
        {"--screenshot", "a.png", "--seconds", "-1"},
        {"--screenshot", "a.png", "--seconds", "soon"},
        {"--seconds", "3"},
        {"--screenshot", "a.png", "--scene", "Boot"},
        {"--screenshot", "a.png", "--scene", "start"},
        {"--screenshot", "a.png", "--scene"},
        {"--scene", "Start"},
        {"--sound"},
        {"--screenshot", "a.png", "--sound"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args[0];
        EXPECT_EQ(error.rfind("zuno: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

Planner MakePlanner(std::set<std::string> words) {
    return Planner([words = std::move(words)](std::string_view w) { return words.count(std::string(w)) != 0; });
}

TEST(Planner, PrefersTheMostPointsAndReadsLinesLikeTheGame) {
    BoardGrid board;
    // Row 7 reads "ca" at columns 0-1; a bar of T,S,X,X next to it completes CATS.
    board.Place({0, 7}, "c");
    board.Place({1, 7}, "a");
    const std::vector<BlockTile> bar = {{{0, 0}, "t"}, {{1, 0}, "s"}, {{2, 0}, "x"}, {{3, 0}, "x"}};
    const Planner planner = MakePlanner({"cat", "cats"});
    const auto best = planner.Choose(board, bar, 2);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->origin, (Cell{2, 7}));
    // CATSXX holds CATS (the longest) and not CAT: four tiles, times the multiplier 2.
    EXPECT_EQ(best->points, 2 * 16);
    EXPECT_EQ(best->words, (std::vector<std::string>{"cats"}));
}

TEST(Planner, FindsOnlyPlacesOnFreeCells) {
    BoardGrid board;
    for (int r = 0; r < Board::Rows; ++r)
        for (int c = 0; c < Board::Columns; ++c) board.Place({c, r}, "z");
    board.Clear({9, 7});
    board.Clear({9, 6});
    const Planner planner = MakePlanner({});
    EXPECT_FALSE(planner.Choose(board, {{{0, 0}, "a"}, {{1, 0}, "b"}}, 1));
    const auto spot = planner.Choose(board, {{{0, 0}, "a"}, {{0, 1}, "b"}}, 1);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->origin, (Cell{9, 6}));
    EXPECT_EQ(spot->points, 0);
}

// The bot reads a line the way the game does: a two-letter word is no word, and the word of a
// line is its longest; crossing words count their shared tile once.
TEST(Planner, CountsDistinctTilesOfTheWordsAPlacementForms) {
    BoardGrid board;
    board.Place({2, 0}, "c");
    board.Place({2, 1}, "a");
    const Planner planner = MakePlanner({"cat", "tap", "ad"});
    // T,A,P along row 2 from column 2: CAT down column 2 and TAP along the row share the T.
    const Resolution crossing = planner.Evaluate(board, {{{0, 0}, "t"}, {{1, 0}, "a"}, {{2, 0}, "p"}}, {2, 2});
    EXPECT_EQ(crossing.exploding.size(), 5u);
    ASSERT_EQ(crossing.words.size(), 2u);
    EXPECT_EQ(crossing.words[0].text, "tap");
    EXPECT_EQ(crossing.words[1].text, "cat");
    // A, D along row 2: column 2 reads CAA and row 2 AD, and a two-letter word is never taken.
    const Resolution none = planner.Evaluate(board, {{{0, 0}, "a"}, {{1, 0}, "d"}}, {2, 2});
    EXPECT_TRUE(none.exploding.empty());
    EXPECT_TRUE(none.words.empty());
}
// A letter beyond a-z is a whole letter to the bot as it is to the game.
TEST(Planner, ReadsLettersBeyondAToZWhole) {
    BoardGrid board;
    board.Place({0, 0}, "é");
    board.Place({1, 0}, "t");
    const Planner planner = MakePlanner({"été"});
    const auto best = planner.Choose(board, {{{0, 0}, "é"}, {{0, 1}, "q"}}, 3);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->origin, (Cell{2, 0}));
    EXPECT_EQ(best->words, (std::vector<std::string>{"été"}));
    EXPECT_EQ(best->points, 3 * 9);
}
} // namespace
} // namespace zuno
