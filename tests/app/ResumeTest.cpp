// A game left in the middle and taken up again, from the command line as the bot plays it: it
// must go on exactly as the game that was never left, whether it was left by asking, killed, or
// finds a saved file it cannot use.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scenes/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/TextAsset.h"
#include "platform/store/ProfileFiles.h"
#include "play/Hand.h"
#include "play/SavedGame.h"
#include "play/WordDictionary.h"
#include "presentation/PreferenceKeys.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for each test, removed afterwards.
struct Folder {
    fs::path path;
    Folder() {
        char pattern[] = "/tmp/zuno-resume-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

struct BotRun {
    nlohmann::json line; // the last line printed
    int exitCode = -1;
};

// Runs the bot; its data folder stays in `folder` so no file of the machine's user takes part.
BotRun Zuno(const fs::path& folder, const std::string& arguments) {
    const fs::path out = folder / "out";
    const std::string command = "ZUNO_DATA=" + (folder / "data").string() + " " ZUNO_BINARY_DIR "/bin/zuno " +
                                arguments + " >" + out.string() + " 2>" + (folder / "err").string();
    BotRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(ReadFile(out));
    for (std::string text; std::getline(lines, text);)
        if (!text.empty()) run.line = nlohmann::json::parse(text, nullptr, false);
    return run;
}

std::vector<nlohmann::json> TraceFrom(const fs::path& file, int firstMove) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadFile(file));
    bool started = false;
    for (std::string text; std::getline(in, text);) {
        nlohmann::json line = nlohmann::json::parse(text);
        started = started || (line.contains("move") && line["move"].get<int>() >= firstMove);
        if (started) lines.push_back(std::move(line));
    }
    return lines;
}

std::string Seed(std::uint64_t seed) { return " --seed " + std::to_string(seed); }

struct StopPoint {
    std::uint64_t seed;
    int turns;
};

class ResumedGame : public ::testing::TestWithParam<StopPoint> {};

// The game left after N turns and taken up by a second run scores, moves, forms words and traces
// from move N+1 exactly as the game played through, and the second run names the first's seed.
TEST_P(ResumedGame, PlaysOnAsTheGameThatWasNeverLeft) {
    const auto [seed, turns] = GetParam();
    Folder folder;
    const fs::path profile = folder.path / "profile";
    const BotRun whole = Zuno(folder.path, "--headless --autoplay --games 1" + Seed(seed) + " --trace " +
                                               (folder.path / "whole.jsonl").string());
    ASSERT_EQ(whole.exitCode, 0);
    ASSERT_GT(whole.line["moves"].get<int>(), turns) << "the game ends before the stop point";

    const BotRun left = Zuno(folder.path, "--headless --autoplay --games 1" + Seed(seed) + " --profile " +
                                              profile.string() + " --stop-after-turns " + std::to_string(turns));
    ASSERT_EQ(left.exitCode, 0);
    EXPECT_EQ(left.line["moves"], turns);
    EXPECT_EQ(left.line["stopped"], true);
    ASSERT_TRUE(fs::exists(profile / PreferenceKeys::SavedGameFile));

    // No seed: the kept game brings its own.
    const BotRun resumed = Zuno(folder.path, "--headless --autoplay --games 1 --profile " + profile.string() +
                                                 " --trace " + (folder.path / "resumed.jsonl").string());
    ASSERT_EQ(resumed.exitCode, 0);
    for (const char* field : {"seed", "score", "moves", "words"})
        EXPECT_EQ(resumed.line[field], whole.line[field]) << field;
    EXPECT_FALSE(resumed.line.contains("stopped"));
    const std::vector<nlohmann::json> expected = TraceFrom(folder.path / "whole.jsonl", turns + 1);
    const std::vector<nlohmann::json> got = TraceFrom(folder.path / "resumed.jsonl", 0);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front()["move"], turns + 1);
    EXPECT_EQ(got, expected);
    // A finished game leaves nothing to take up.
    EXPECT_FALSE(fs::exists(profile / PreferenceKeys::SavedGameFile));
}

INSTANTIATE_TEST_SUITE_P(SeedsAndStops, ResumedGame,
                         ::testing::Values(StopPoint{5, 1}, StopPoint{5, 6}, StopPoint{5, 20}, StopPoint{11, 2},
                                           StopPoint{11, 13}, StopPoint{23, 3}, StopPoint{23, 9}, StopPoint{42, 4},
                                           StopPoint{42, 17}));

// A daily game is kept apart from an ordinary one: left and taken up on its day it plays on as
// the day's game never left, and the ordinary game kept beside it stays as it was.
TEST(ResumedGame, ADailyGamePlaysOnBesideAKeptOrdinaryGame) {
    Folder folder;
    const fs::path profile = folder.path / "profile";
    const std::string day = " --daily --date 2026-12-26";
    const BotRun whole = Zuno(folder.path, "--headless --autoplay --games 1" + day);
    ASSERT_EQ(whole.exitCode, 0);
    ASSERT_GT(whole.line["moves"].get<int>(), 4);

    const std::string keep = " --profile " + profile.string() + " --stop-after-turns ";
    ASSERT_EQ(Zuno(folder.path, "--headless --autoplay --games 1" + Seed(5) + keep + "3").exitCode, 0);
    const std::string ordinary = ReadFile(profile / PreferenceKeys::SavedGameFile);
    ASSERT_FALSE(ordinary.empty());
    const BotRun left = Zuno(folder.path, "--headless --autoplay --games 1" + day + keep + "4");
    ASSERT_EQ(left.exitCode, 0);
    ASSERT_TRUE(fs::exists(profile / PreferenceKeys::SavedDailyFile));
    EXPECT_EQ(ReadFile(profile / PreferenceKeys::SavedGameFile), ordinary);

    const BotRun resumed =
        Zuno(folder.path, "--headless --autoplay --games 1" + day + " --profile " + profile.string());
    ASSERT_EQ(resumed.exitCode, 0);
    for (const char* field : {"score", "moves", "words", "daily", "share"})
        EXPECT_EQ(resumed.line[field], whole.line[field]) << field;
    EXPECT_FALSE(fs::exists(profile / PreferenceKeys::SavedDailyFile));
    EXPECT_EQ(ReadFile(profile / PreferenceKeys::SavedGameFile), ordinary);
}

// Killed at random moments, over and over, each run taking up what the last one kept: every kill
// leaves a saved game that reads whole (or none), its turn never goes back, and every game that
// ends is the one played through.
TEST(ResumedGameUnderKill, EveryKillResumesTheLastFinishedTurn) {
    Folder folder;
    const fs::path profile = folder.path / "profile";
    constexpr std::uint64_t GameSeed = 8;
    const BotRun whole = Zuno(folder.path, "--headless --autoplay --games 1" + Seed(GameSeed));
    ASSERT_EQ(whole.exitCode, 0);

    std::string fingerprint;
    {
        // The shipped list's fingerprint, as the game computes it.
        testkit::TestWorld world(1);
        std::string error;
        MainSceneOptions options;
        options.wordList = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/words.txt", &error);
        RegisterMainScene(world.engine().scenes(), options);
        world.engine().scenes().LoadNow("Main");
        const Hand* hand = FindPlayDriver(world.engine().scene());
        ASSERT_TRUE(hand && hand->dict);
        fingerprint = hand->dict->Fingerprint();
    }

    const std::string program = ZUNO_BINARY_DIR "/bin/zuno";
    const std::string seed = std::to_string(GameSeed);
    // The kills are aimed from how long this machine takes to keep the first turn and to play the
    // whole game: from a little before the first turn to a tenth of the rest, so most runs keep
    // a few turns more before they die.
    const auto timed = [&](const std::string& arguments) {
        const auto start = std::chrono::steady_clock::now();
        Folder scratch;
        Zuno(scratch.path, arguments + " --profile " + (scratch.path / "p").string());
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    };
    const auto firstTurn = timed("--headless --autoplay --games 1 --stop-after-turns 1" + Seed(GameSeed));
    const auto wholeGame = timed("--headless --autoplay --games 1" + Seed(GameSeed));
    std::mt19937 random(2024);
    std::uniform_int_distribution<long long> delayMicros(
        firstTurn * 4 / 5, firstTurn + std::max<long long>(wholeGame - firstTurn, 20) / 10);
    int kills = 0, lastMoves = 0, resumedKills = 0, gamesEnded = 0;
    // Games are played through kill after kill until ten kills have landed after a further turn
    // was kept; then the last game is let run to its end. Each game that ends must be the one
    // played without a break.
    constexpr int MidGameKills = 10;
    bool ended = false;
    for (int attempt = 0; attempt < 400 && !ended; ++attempt) {
        const bool kill = resumedKills < MidGameKills;
        const fs::path out = folder.path / "out";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::freopen(out.c_str(), "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::setenv("ZUNO_DATA", (folder.path / "data").c_str(), 1);
            ::execl(program.c_str(), program.c_str(), "--headless", "--autoplay", "--games", "1", "--seed",
                    seed.c_str(), "--profile", profile.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (kill) {
            ::usleep(static_cast<useconds_t>(delayMicros(random)));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const fs::path file = profile / PreferenceKeys::SavedGameFile;
        const std::string printed = ReadFile(out);
        // Ended on its own, or killed after its line, or between the game over (which removes the
        // kept game) and the line.
        const bool gameOver = WIFEXITED(status) || !printed.empty() || (!fs::exists(file) && lastMoves > 0);
        if (!WIFEXITED(status)) ++kills;
        if (gameOver) {
            ASSERT_TRUE(!WIFEXITED(status) || WEXITSTATUS(status) == 0);
            if (!printed.empty()) {
                const nlohmann::json line = nlohmann::json::parse(printed);
                for (const char* field : {"seed", "score", "moves", "words"})
                    EXPECT_EQ(line[field], whole.line[field]) << field << " after " << kills << " kills";
            }
            ++gamesEnded;
            ended = !kill;
            // The next game starts afresh.
            fs::remove_all(profile);
            lastMoves = 0;
            continue;
        }
        if (!fs::exists(file)) continue; // killed before the first turn was kept
        std::string why;
        const std::optional<SavedGame> kept = SavedGame::FromJson(ReadFile(file), fingerprint, &why);
        ASSERT_TRUE(kept) << "after kill " << kills << ": " << why;
        ASSERT_GE(kept->moves, lastMoves) << "after kill " << kills << " the kept game went back";
        if (kept->moves > lastMoves) ++resumedKills;
        lastMoves = kept->moves;
    }
    EXPECT_TRUE(ended) << "the last game never got to its end";
    EXPECT_GE(resumedKills, MidGameKills);
    std::printf("kill -9 during play: %d kills, %d of them after a further turn was kept, %d games ended\n", kills,
                resumedKills, gamesEnded);
}

// A saved file the game cannot use is set aside, kept beside for a look, and a new game of the
// given seed is played as if there had been none.
struct BadFile {
    const char* name;
    const char* text;         // the file as it is, or
    const char* alteredField; // a kept game with this field
    const char* alteredValue; // set to this JSON value
};

// A saved game of seed 5 after a few turns, with one field changed.
std::string Altered(const char* field, const nlohmann::json& value) {
    Folder folder;
    const fs::path profile = folder.path / "profile";
    Zuno(folder.path, "--headless --autoplay --games 1 --seed 5 --stop-after-turns 3 --profile " + profile.string());
    nlohmann::json document = nlohmann::json::parse(ReadFile(profile / PreferenceKeys::SavedGameFile));
    document[field] = value;
    return document.dump();
}

class UnusableSavedGame : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnusableSavedGame, IsSetAsideAndANewGameIsPlayed) {
    Folder folder;
    const fs::path profile = folder.path / "profile";
    const BotRun fresh = Zuno(folder.path, "--headless --autoplay --games 1 --seed 3");
    const BadFile& bad = GetParam();
    const std::string text =
        bad.alteredField ? Altered(bad.alteredField, nlohmann::json::parse(bad.alteredValue)) : bad.text;
    fs::create_directories(profile);
    std::ofstream(profile / PreferenceKeys::SavedGameFile, std::ios::binary) << text;

    const BotRun run = Zuno(folder.path, "--headless --autoplay --games 1 --seed 3 --profile " + profile.string());
    ASSERT_EQ(run.exitCode, 0);
    for (const char* field : {"seed", "score", "moves", "words"})
        EXPECT_EQ(run.line[field], fresh.line[field]) << field;
    const fs::path aside = profile / (std::string(PreferenceKeys::SavedGameFile) + ".aside-1");
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadFile(aside), text);
    EXPECT_FALSE(fs::exists(profile / PreferenceKeys::SavedGameFile));
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableSavedGame,
                         ::testing::Values(BadFile{"Empty", "", nullptr, nullptr},
                                           BadFile{"Damaged", "{\"version\":1,\"word_list\":\"ab", nullptr, nullptr},
                                           BadFile{"NotAGame", "[1,2,3]", nullptr, nullptr},
                                           BadFile{"AnotherVersion", nullptr, "version", "99"},
                                           BadFile{"AnotherWordList", nullptr, "word_list", "\"0123456789abcdef\""},
                                           BadFile{"MissingDailyField", nullptr, "daily", "null"},
                                           BadFile{"BrokenStream", nullptr, "rules", "\"12 34\""},
                                           BadFile{"BlockOffTheLattice", nullptr, "block",
                                                   "{\"shape\":0,\"angle\":45,\"letters\":[\"a\",\"b\",\"c\",\"d\"]}"},
                                           BadFile{"ShapeTheSceneLacks", nullptr, "block",
                                                   "{\"shape\":40,\"angle\":0,\"letters\":[\"a\"]}"}),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zuno
