// The command lines the README documents, as a player types them: exit codes and the one line
// each mistake gives.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zuno {
namespace {

// What one run of the program left behind: its two output streams in full, kept apart so a test
// can require one of them to be empty, and its exit status. The strings are copies, so a result
// stays valid after a later run has replaced the files it came from.
struct GameRun {
    std::string out;
    std::string err;
    // Exit statuses lie between 0 and 255, so -1 can never be mistaken for one a program returned.
    int exitCode = -1;
};

// Returns the whole file, line ends included, so callers can compare output exactly. A file that
// cannot be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs zuno with a profile and data folder of its own, so no settings file of the machine's
// user takes part.
GameRun Zuno(const std::string& arguments) {
    // The process id keeps test processes running side by side out of each other's folder. Within
    // one process every call uses the same folder, so two calls must not overlap.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zuno-command-line-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left when it ended before its own
    // cleanup. Removing a folder that does not exist is not an error.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The shell splits the arguments, so a test writes them as typed: '' arrives as one empty
    // argument. The cd makes relative names such as a.png or t.jsonl land in the scratch folder,
    // and the two variables are set for this command only. The binary path is joined in by the
    // compiler, which needs ZUNO_BINARY_DIR to be a string literal.
    const std::string command = "cd " + dir.string() + " && ZUNO_PROFILE=" + dir.string() +
                                "/profile ZUNO_DATA=" + dir.string() + "/data " ZUNO_BINARY_DIR "/bin/zuno " +
                                arguments + " >" + dir.string() + "/out 2>" + dir.string() + "/err";
    GameRun run;
    const int status = std::system(command.c_str());
    // The status from system is encoded, not the exit code itself: on Linux an exit with 2 arrives
    // as 512, and WEXITSTATUS turns it back into 2. Anything but a normal exit becomes -1, which
    // fails every test here.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Both files have to be read before the folder is removed below; afterwards they would read as
    // empty, and the checks for empty output would pass without meaning anything.
    run.out = ReadAll(dir / "out");
    run.err = ReadAll(dir / "err");
    std::filesystem::remove_all(dir);
    return run;
}

// One row of the table below: a command line and the complaint it must produce. Both pointers
// refer to string literals, so rows can be copied freely.
struct Mistake {
    const char* arguments;
    const char* line; // all that goes to stderr, without its newline
};

// Has no state of its own; it only gives the parameterized test its row type.
class ZunoMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(ZunoMistake, IsOneLineOnStderrAndExitCodeTwo) {
    // The arguments are repeated in the failure messages because the generated test names carry
    // only a row number.
    const GameRun run = Zuno(GetParam().arguments);
    EXPECT_EQ(run.exitCode, 2) << GetParam().arguments;
    // Compares the entire stream, so an extra warning or a second complaint fails as surely as
    // wrong wording.
    EXPECT_EQ(run.err, std::string(GetParam().line) + "\n") << GetParam().arguments;
    EXPECT_EQ(run.out, "");
}

// Each row becomes a test of its own, numbered by position, so a row put in the middle renumbers
// those after it. Ranges are tried just outside their ends: 0 and 100001 for 1 to 100000, 63 and
// 8193 for 64 to 8192. The seed 18446744073709551616 is 2^64, one more than 64 unsigned bits hold.
// 'nan' is there because it compares false with both limits, and 2026-02-30 because it has the
// right shape but names no day.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ZunoMistake,
    ::testing::Values(
        Mistake{"--frobnicate", "zuno: unknown option '--frobnicate' (see zuno --help)"},
        Mistake{"stray", "zuno: unknown option 'stray' (see zuno --help)"},
        Mistake{"--games", "zuno: option --games needs a value"},
        Mistake{"--headless --autoplay --words --offline", "zuno: option --words needs a value"},
        Mistake{"--pin", "zuno: option --pin needs a value"},
        Mistake{"--headless --autoplay --games 0", "zuno: --games needs a whole number from 1 to 100000, not '0'"},
        Mistake{"--headless --autoplay --games 100001",
                "zuno: --games needs a whole number from 1 to 100000, not '100001'"},
        Mistake{"--headless --autoplay --games 3x", "zuno: --games needs a whole number from 1 to 100000, not '3x'"},
        Mistake{"--headless --autoplay --seed -3", "zuno: --seed needs a non-negative whole number, not '-3'"},
        Mistake{"--headless --autoplay --seed 18446744073709551616",
                "zuno: --seed needs a non-negative whole number, not '18446744073709551616'"},
        Mistake{"--size 12", "zuno: --size needs WIDTHxHEIGHT between 64 and 8192, like 1280x720, not '12'"},
        Mistake{"--size 8193x600",
                "zuno: --size needs WIDTHxHEIGHT between 64 and 8192, like 1280x720, not '8193x600'"},
        Mistake{"--size 63x600", "zuno: --size needs WIDTHxHEIGHT between 64 and 8192, like 1280x720, not '63x600'"},
        Mistake{"--frames 0", "zuno: --frames needs a whole number of at least 1, not '0'"},
        Mistake{"--screenshot a.png --autoplay-turns 1001",
                "zuno: --autoplay-turns needs a whole number from 0 to 1000, not '1001'"},
        Mistake{"--screenshot a.png --autoplay-turns -1",
                "zuno: --autoplay-turns needs a whole number from 0 to 1000, not '-1'"},
        Mistake{"--screenshot a.png --seconds 600.5",
                "zuno: --seconds needs a number of seconds from 0 to 600, not '600.5'"},
        Mistake{"--screenshot a.png --seconds nan",
                "zuno: --seconds needs a number of seconds from 0 to 600, not 'nan'"},
        Mistake{"--screenshot a.png --scene start", "zuno: --scene needs Start, Name or Main, not 'start'"},
        Mistake{"--autoplay", "zuno: --autoplay runs headless; add --headless"},
        Mistake{"--headless", "zuno: --headless needs --autoplay (there is nothing to show without a window)"},
        Mistake{"--screenshot a.png --headless --autoplay",
                "zuno: --autoplay cannot be combined with --screenshot or --export-sounds"},
        Mistake{"--export-sounds d --headless --autoplay",
                "zuno: --autoplay cannot be combined with --screenshot or --export-sounds"},
        // Two pictures at once cannot be: one was silently dropped.
        Mistake{"--screenshot a.png --export-sounds d", "zuno: --screenshot cannot be combined with --export-sounds"},
        // A value that looks like the next option is a missing value, also in the --name=value form's absence.
        Mistake{"--screenshot --seconds 3", "zuno: option --screenshot needs a value"},
        Mistake{"--trace t.jsonl", "zuno: --trace only works with --headless --autoplay"},
        Mistake{"--screenshot a.png --trace t.jsonl", "zuno: --trace only works with --headless --autoplay"},
        Mistake{"--seconds 3", "zuno: --seconds only works with --screenshot"},
        Mistake{"--headless --autoplay --seconds 3", "zuno: --seconds only works with --screenshot"},
        Mistake{"--scene Start", "zuno: --scene only works with --screenshot"},
        Mistake{"--sound", "zuno: --sound only works with --headless --autoplay"},
        Mistake{"--stop-after-turns 3", "zuno: --stop-after-turns only works with --headless --autoplay"},
        Mistake{"--headless --autoplay --stop-after-turns 0",
                "zuno: --stop-after-turns needs a whole number from 1 to 100000, not '0'"},
        Mistake{"--screenshot a.png --sound", "zuno: --sound only works with --headless --autoplay"},
        Mistake{"--headless --autoplay --leaderboard ftp://scores", "zuno: bad value for --leaderboard"},
        Mistake{"--headless --autoplay --pin abc", "zuno: bad value for --pin"},
        Mistake{"--headless --autoplay --ca-file /nonexistent/root.pem", "zuno: bad value for --ca-file"},
        Mistake{"--headless --autoplay --game-name a,b", "zuno: bad value for --game-name"},
        Mistake{"--headless --autoplay --offline --player-name a,b",
                "zuno: --player-name needs 1 to 24 characters of text without ','"},
        Mistake{"--headless --autoplay --offline --player-name ''",
                "zuno: --player-name needs 1 to 24 characters of text without ','"},
        Mistake{"--headless --autoplay --daily --date 2026-02-30",
                "zuno: --date needs a day of the calendar as YYYY-MM-DD, not '2026-02-30'"},
        Mistake{"--headless --autoplay --daily --date 2026-13-01",
                "zuno: --date needs a day of the calendar as YYYY-MM-DD, not '2026-13-01'"},
        Mistake{"--headless --autoplay --daily --date 26-12-2026",
                "zuno: --date needs a day of the calendar as YYYY-MM-DD, not '26-12-2026'"},
        Mistake{"--headless --autoplay --daily --date ''",
                "zuno: --date needs a day of the calendar as YYYY-MM-DD, not ''"},
        Mistake{"--headless --autoplay --daily --date", "zuno: option --date needs a value"},
        Mistake{"--headless --autoplay --date 2026-12-26", "zuno: --date only works with --daily"},
        Mistake{"--daily", "zuno: --daily only works with --headless --autoplay"},
        Mistake{"--headless --autoplay --daily --seed 3", "zuno: --daily plays the day's own seed; drop --seed"},
        Mistake{"--headless --autoplay --offline --words /nonexistent/words.txt",
                "zuno: The text file '/nonexistent/words.txt' does not exist."}));

TEST(ZunoCommandLine, HelpListsEveryDocumentedOptionAndExitsZero) {
    const GameRun run = Zuno("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Entries are searched as plain text, so one with a placeholder, such as "--games N", also
    // fixes the placeholder's name and the single space before it. A new option has to be added
    // here to be checked.
    for (const char* option : {"--content DIR",   "--profile DIR",
                               "--words FILE",    "--size WxH",
                               "--frames N",      "--debug",
                               "--headless",      "--autoplay",
                               "--games N",       "--seed S",
                               "--trace FILE",    "--no-decorations",
                               "--sound",         "--screenshot FILE",
                               "--scene",         "--autoplay-turns N",
                               "--seconds S",     "--export-sounds DIR",
                               "--leaderboard",   "--dictionary URL",
                               "--analytics URL", "--game-name NAME",
                               "--pin",           "--ca-file FILE",
                               "--offline",       "--player-name NAME"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option << " is missing from\n" << run.out;
    // The short form runs as a second process and must print the same text to the byte.
    EXPECT_EQ(Zuno("-h").out, run.out);
}

TEST(ZunoCommandLine, VersionIsTheProgramAndTheProjectVersion) {
    const GameRun run = Zuno("--version");
    EXPECT_EQ(run.exitCode, 0);
    // ZUNO_VERSION is joined in as a string literal at compile time, so the test and the program
    // must be built with the same version.
    EXPECT_EQ(run.out, "zuno " ZUNO_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

// Expects one line on stdout for each game, with the seed rising by one from the given value:
// --seed 7 --games 2 must print seed 7, then seed 8.
TEST(ZunoCommandLine, ABotRunPrintsItsGames) {
    const GameRun run = Zuno("--headless --autoplay --games 2 --seed 7 --offline --no-decorations");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    int games = 0;
    // The counter rises after the body, so the first line is checked against 7 + 0. The newline at
    // the end of the output yields no extra empty line.
    for (std::string line; std::getline(lines, line); ++games)
        EXPECT_NE(line.find("\"seed\":" + std::to_string(7 + games)), std::string::npos) << line;
    // Catches missing lines, which the loop alone would not notice: with no output at all its body
    // never runs.
    EXPECT_EQ(games, 2);
}

} // namespace
} // namespace zuno
