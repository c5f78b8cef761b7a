/*
 * Checks how online settings are gathered from an ini file and from the command line. The file
 * tests put text in a temporary folder, call Settings::Load and look at both the returned
 * OnlineSettings and the problem string. The command-line tests go through two stages:
 * ParseOptions turns the arguments into Options, whose online part Settings::Apply then lays over
 * an OnlineSettings. Bad input is expected to come back as a message and never as a half-accepted
 * value.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Settings.h"

namespace zuno {
namespace {

// The process id in the folder name keeps test processes running side by side apart. The folder is
// removed on both ends: at the start in case an earlier process with the same id left one, at the
// end to leave nothing behind. The constructor does not create it, so a test that skips Write sees
// a true first run with neither folder nor file.
struct SettingsFolder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zuno-settings-" + std::to_string(::getpid()));
    // Built from dir, so it must stay declared after it; members are initialised in declaration
    // order.
    std::filesystem::path file = dir / "settings.ini";
    SettingsFolder() { std::filesystem::remove_all(dir); }
    ~SettingsFolder() { std::filesystem::remove_all(dir); }
    void Write(const std::string& text) {
        std::filesystem::create_directories(dir);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a Load right after sees the whole text.
        std::ofstream(file) << text;
    }
};

TEST(SettingsFile, IsCreatedWithCommentsOnFirstRunAndThenReadsAsTheDefaults) {
    SettingsFolder f;
    std::string problem;
    const OnlineSettings first = Settings::Load(f.file, &problem);
    EXPECT_TRUE(problem.empty());
    ASSERT_TRUE(std::filesystem::exists(f.file));
    std::ifstream in(f.file);
    std::stringstream text;
    text << in.rdbuf();
    // The keys are written commented out, so the file shows what can be set while the second Load
    // still falls back to the defaults.
    EXPECT_NE(text.str().find("# leaderboard = "), std::string::npos);
    EXPECT_NE(text.str().find("# check-modulus = "), std::string::npos);
    const OnlineSettings again = Settings::Load(f.file, &problem);
    EXPECT_TRUE(problem.empty());
    EXPECT_EQ(again.leaderboardUrl, first.leaderboardUrl);
    EXPECT_EQ(again.gameName, OnlineSettings{}.gameName);
    EXPECT_FALSE(again.offline);
}

TEST(SettingsFile, ReadsEveryKey) {
    SettingsFolder f;
    // The text varies its form on purpose: a comment line, '=' with and without spaces, an
    // indented key, and a pin whose value itself ends in '='. ca-file must name an existing file,
    // as the MissingCaFile case below shows, so the settings file stands in for one.
    f.Write("# a comment\n"
            "leaderboard = https://scores.local:8443/\n"
            "dictionary=https://dict.local\n"
            "analytics = https://scores.local:8443/analytics/events\n"
            "game-name = zuno-test\n"
            "pin = sha256//abc=\n"
            "ca-file = " +
            f.file.string() +
            "\n"
            "check-score-modulus = 11\n check-multiplier = 3\ncheck-modulus = 1000\n"
            "offline = yes\n");
    std::string problem;
    const OnlineSettings s = Settings::Load(f.file, &problem);
    EXPECT_EQ(problem, "");
    // The trailing slash of the address in the file is dropped.
    EXPECT_EQ(s.leaderboardUrl, "https://scores.local:8443");
    EXPECT_EQ(s.dictionaryUrl, "https://dict.local");
    EXPECT_EQ(s.analyticsUrl, "https://scores.local:8443/analytics/events");
    EXPECT_EQ(s.gameName, "zuno-test");
    EXPECT_EQ(s.pinnedKey, "sha256//abc=");
    EXPECT_EQ(s.caFile, f.file.string());
    EXPECT_EQ(s.check.scoreModulus, 11);
    EXPECT_EQ(s.check.multiplier, 3);
    EXPECT_EQ(s.check.modulus, 1000);
    EXPECT_TRUE(s.offline);
}

struct BadFile {
    const char* name;
    const char* text;
    // The key as the message must quote it. For a line without '=', such as "offline", it is the
    // whole line.
    const char* key;
};

// Cases print by name in test listings.
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class SettingsBadFile : public ::testing::TestWithParam<BadFile> {};

// Any bad line must switch to offline play, and the message has to fit on one line while naming
// the full path and the quoted key.
TEST_P(SettingsBadFile, GivesOneLineNamingFileAndKeyAndPlaysOffline) {
    SettingsFolder f;
    f.Write(GetParam().text);
    std::string problem;
    const OnlineSettings s = Settings::Load(f.file, &problem);
    EXPECT_TRUE(s.offline);
    EXPECT_NE(problem.find(f.file.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find(std::string("'") + GetParam().key + "'"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
}

// Each text holds a single faulty line, so the key named in the message can only come from that
// fault.
INSTANTIATE_TEST_SUITE_P(Files, SettingsBadFile,
                         ::testing::Values(BadFile{"UnknownKey", "colour = blue\n", "colour"},
                                           BadFile{"PlainHttp", "leaderboard = http://scores.local\n", "leaderboard"},
                                           BadFile{"NotANumber", "check-modulus = lots\n", "check-modulus"},
                                           BadFile{"Zero", "check-multiplier = 0\n", "check-multiplier"},
                                           BadFile{"CommaInName", "game-name = a,b\n", "game-name"},
                                           BadFile{"PinForm", "pin = abc\n", "pin"},
                                           BadFile{"MissingCaFile", "ca-file = /nonexistent/root.pem\n", "ca-file"},
                                           BadFile{"NoEquals", "offline\n", "offline"},
                                           BadFile{"BadFlag", "offline = maybe\n", "offline"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The argv pointers borrow the characters of args, so args must stay alive and unchanged during
// the call. The array has no closing null pointer; the parser gets the count instead.
std::optional<Options> ParseLine(const std::vector<std::string>& args, std::string& error) {
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(SettingsCommandLine, TakesTheOnlineOptionsBesideTheRest) {
    const std::vector<std::string> args = {"zuno",       "--headless", "--leaderboard", "https://s.local/",
                                           "--autoplay", "--offline",  "--player-name", "Bot Ada",
                                           "--games",    "3"};
    std::string error;
    const auto options = ParseLine(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->mode, Options::Mode::Autoplay);
    EXPECT_EQ(options->games, 3);
    const OnlineCommandLine& line = options->online;
    EXPECT_EQ(line.leaderboard, "https://s.local/");
    EXPECT_EQ(line.playerName, "Bot Ada");
    EXPECT_TRUE(line.offline);
    EXPECT_FALSE(line.dictionary) << "an option not given overrides nothing";

    OnlineSettings settings;
    ASSERT_TRUE(Settings::Apply(line, settings, error));
    EXPECT_EQ(settings.leaderboardUrl, "https://s.local");
    EXPECT_TRUE(settings.offline);
}

TEST(SettingsCommandLine, RefusesMissingAndBadValues) {
    std::string error;
    // The first two cases lack a value: "--pin" ends the line, and "--ca-file" is followed by
    // another option, which does not count as its value. The others give a player name that is
    // refused for a comma, its length of 25, a control character or a byte that is not valid
    // UTF-8.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"zuno", "--pin"}, std::vector<std::string>{"zuno", "--ca-file", "--offline"},
          std::vector<std::string>{"zuno", "--player-name", "a,b"},
          // Longer than the entry and the leaderboard take, or not text at all.
          std::vector<std::string>{"zuno", "--player-name", std::string(25, 'n')},
          std::vector<std::string>{"zuno", "--player-name", "a\x01b"},
          std::vector<std::string>{"zuno", "--player-name", "\xFF"}}) {
        EXPECT_FALSE(ParseLine(args, error)) << args[1];
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // the prefix.
        EXPECT_EQ(error.rfind("zuno: ", 0), 0u) << error;
    }
    OnlineCommandLine line;
    // Set by hand to reach the check inside Apply without the parser. A refused address must leave
    // the setting at its default.
    line.dictionary = "ftp://words";
    OnlineSettings settings;
    EXPECT_FALSE(Settings::Apply(line, settings, error));
    EXPECT_EQ(error, "zuno: bad value for --dictionary");
    EXPECT_EQ(settings.dictionaryUrl, OnlineSettings{}.dictionaryUrl);
}

} // namespace
} // namespace zuno
