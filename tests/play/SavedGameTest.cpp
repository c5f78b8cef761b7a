// The game in progress as the profile keeps it: taken up as it was, and refused with one log
// line when it cannot be played on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/ProfileFiles.h"
#include "play/SavedGame.h"
#include "play/WordDictionary.h"
#include "presentation/PreferenceKeys.h"
#include "testkit/PlayFixture.h"

namespace zuno {
namespace {

namespace fs = std::filesystem;

constexpr const char* Words = "cat\ndog\nsun\nten\n";

// Reads the bytes unchanged, with no newline translation, so the tests can compare a file exactly.
// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh profile folder for one test, removed again with everything in it. Each test declares it
// after its world or fixture, so it is destroyed first.
struct Profile {
    fs::path path;
    Profile() {
        // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/zuno-saved-game-XXXXXX";
        path = ::mkdtemp(pattern);
        ProfileFiles::Use(path);
    }
    ~Profile() {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not let happen.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path File() const { return path / PreferenceKeys::SavedGameFile; }
};

// A game in the middle: letters on the board, a turned block, a raised multiplier, a pool and
// a rules stream that has drawn a few times.
SavedGame MiddleGame(const std::string& fingerprint) {
    SavedGame game;
    // Indexed by row and then column, the other way round from a Cell: board[3][7] is column 7,
    // row 3. An empty string is a free cell.
    game.board.assign(Board::Rows, std::vector<std::string>(Board::Columns));
    game.board[0][0] = "c";
    game.board[0][1] = "a";
    // Two bytes in UTF-8, so a letter must be kept as a string and not as a single char.
    game.board[3][7] = "é";
    game.board[7][9] = "t";
    game.block = {0, 90, {"d", "o", "g"}};
    game.score = 120;
    game.best = 300;
    game.multiplier = 3;
    game.moves = 7;
    game.formed = {"cat", "sun"};
    game.letterPool = {"s", "u", "n"};
    Random rules(99), cosmetic(Random::CosmeticSeed(99));
    // Moves the stream away from its starting state. A game that merely seeded itself with 99
    // again would then fail the comparison of the streams.
    for (int i = 0; i < 17; ++i) rules.Value();
    game.rulesStream = rules.State();
    game.cosmeticStream = cosmetic.State();
    game.seed = 99;
    game.wordList = fingerprint;
    return game;
}

TEST(KeptGame, IsTakenUpAsItWasAndKeptAgainUnchangedWhenItsBlockIsDealt) {
    testkit::PlayFixture f(Words);
    Profile profile;
    const SavedGame saved = MiddleGame(f.hand->dict->Fingerprint());
    // The game has to be in the file before the first step, because the fixture takes it up while
    // the world runs.
    ASSERT_TRUE(SavedGame::Store(saved));
    f.world.StepSeconds(1.5f);

    const BoardGrid& board = f.hand->BoardState();
    for (int r = 0; r < Board::Rows; ++r)
        for (int c = 0; c < Board::Columns; ++c)
            EXPECT_EQ(board.LetterAt({c, r}), saved.board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                << c << "," << r;
    EXPECT_EQ(f.score->Total(), 120);
    // The shown number must start at the stored total. Easing up from zero, it would still be
    // about six points short of 120 after a second and a half.
    EXPECT_FLOAT_EQ(f.score->Shown(), 120);
    EXPECT_EQ(f.score->Multiplier(), 3);
    EXPECT_EQ(f.score->Moves(), 7);
    const TileBlock* block = f.hand->Current();
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(block->Angle(), 90);
    std::vector<std::string> letters;
    for (const Ref<Tile>& tile : block->tiles) letters.push_back(tile->GetLetter());
    EXPECT_EQ(letters, saved.block.letters);
    // The block came from the file, not from the streams: they are where the file left them.
    EXPECT_EQ(Random::Shared().State(), saved.rulesStream);
    EXPECT_EQ(Random::Shared().LastSeed(), 99u);

    // Dealing that block kept the game again, with nothing of the rules changed.
    std::string why;
    // Parsed directly and not through Load, so that a refusal gives its reason for the failure
    // message.
    const std::optional<SavedGame> again = SavedGame::FromJson(ReadFile(profile.File()), saved.wordList, &why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(again->board, saved.board);
    EXPECT_EQ(again->block.letters, saved.block.letters);
    EXPECT_EQ(again->block.shape, saved.block.shape);
    EXPECT_EQ(again->score, saved.score);
    EXPECT_EQ(again->multiplier, saved.multiplier);
    EXPECT_EQ(again->moves, saved.moves);
    EXPECT_EQ(again->formed, saved.formed);
    EXPECT_EQ(again->letterPool, saved.letterPool);
    EXPECT_EQ(again->rulesStream, saved.rulesStream);
    EXPECT_EQ(again->seed, saved.seed);
    EXPECT_EQ(again->daily, "");
}

TEST(KeptGame, AGameOverRemovesIt) {
    testkit::PlayFixture f(Words);
    Profile profile;
    // Stored under the fixture's own fingerprint, as a game for another word list would be set
    // aside and the file would be gone for the wrong reason.
    ASSERT_TRUE(SavedGame::Store(MiddleGame(f.hand->dict->Fingerprint())));
    // A full board: the block in the hand fits nowhere.
    for (int r = 0; r < Board::Rows; ++r)
        for (int c = 0; c < Board::Columns; ++c)
            if (c != 0 || r != 0) f.PlaceLetter(c, r, "e");
    // The end check of a block that fits nowhere takes 88 frames, about a second and a half at 60
    // frames a second, so five seconds cover the deal and the check.
    f.world.StepSeconds(5);
    ASSERT_TRUE(f.hand->IsGameOver());
    EXPECT_FALSE(fs::exists(profile.File()));
}

struct Unusable {
    const char* name;
    const char* text;
    const char* reason; // part of the one log line
};

class UnusableKeptGame : public ::testing::TestWithParam<Unusable> {};

TEST_P(UnusableKeptGame, IsSetAsideWithOneLogLine) {
    testkit::TestWorld world(1);
    Profile profile;
    std::ofstream(profile.File(), std::ios::binary) << GetParam().text;
    // Capturing starts after the file is written, so the count covers just what Load logs.
    LogCapture log;
    EXPECT_FALSE(SavedGame::Load("00000000000000aa"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines().front().find(GetParam().reason), std::string::npos) << log.Lines().front();
    EXPECT_FALSE(fs::exists(profile.File()));
    // The refused file is moved, not deleted, and its bytes stay as they were.
    EXPECT_EQ(ReadFile(profile.File().string() + ".aside-1"), GetParam().text);
}

// The cases also pin the order of the checks. NewerVersion has no other field, yet the version is
// what gets reported. NoBoard names a word list other than the one asked for, yet the missing
// board is reported first.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableKeptGame,
    ::testing::Values(Unusable{"Empty", "", "it is empty"}, Unusable{"Cut", "{\"version\":1,\"wo", "it is not JSON"},
                      Unusable{"List", "[]", "not a JSON object"},
                      Unusable{"NewerVersion", "{\"version\":2}", "format version 2, not 1"},
                      Unusable{"NoBoard", "{\"version\":1,\"word_list\":\"ffffffffffffffff\"}", "its board"}),
    [](const ::testing::TestParamInfo<Unusable>& info) { return std::string(info.param.name); });

TEST(UnusableKeptGame, ForAnotherWordListSaysSo) {
    testkit::TestWorld world(1);
    Profile profile;
    // Complete in every other respect, so the fingerprint is the one thing Load can object to.
    SavedGame game = MiddleGame("ffffffffffffffff");
    ASSERT_TRUE(SavedGame::Store(game));
    LogCapture log;
    EXPECT_FALSE(SavedGame::Load("00000000000000aa"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines().front().find("another word list"), std::string::npos) << log.Lines().front();
    // The same file for its own list reads.
    fs::rename(profile.File().string() + ".aside-1", profile.File());
    EXPECT_TRUE(SavedGame::Load("ffffffffffffffff"));
}

TEST(KeptGame, WithoutAProfileFolderNothingIsReadOrWritten) {
    // No Profile is made here, so there is no folder to use, and each call has to answer false.
    testkit::TestWorld world(1);
    EXPECT_FALSE(SavedGame::Store(MiddleGame("x")));
    EXPECT_FALSE(SavedGame::Exists());
    EXPECT_FALSE(SavedGame::Load("x"));
}

} // namespace
} // namespace zuno
