// Which runs start the game's own leaderboard, what the clients are pointed at, and two game
// processes sharing one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/EmbeddedLeaderboard.h"
#include "app/OnlineServices.h"
#include "app/Settings.h"
#include "online/CustomCertificateHandler.h"
#include "online/OnlineSettings.h"
#include "platform/backends/curl/CurlHttpClient.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"

namespace zuno {
namespace {

// Fresh config and data folders for one test, in an engine of its own: the folders, the settings
// and the certificate rule the services set end with it.
struct Folders {
    // Declared before root, so it exists when the constructor body sets the path overrides and is
    // destroyed only after the destructor has removed the folder.
    Engine engine;
    // The process id keeps test processes apart. Tests within one process get the same path, so
    // the constructor clears it before use.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zuno-embedded-app-" + std::to_string(::getpid()));
    Folders() {
        std::filesystem::remove_all(root);
        Paths::SetConfigDirOverride(root / "config");
        Paths::SetDataDirOverride(root / "data");
    }
    ~Folders() {
        // Passing an error code picks the overload that reports failure instead of throwing, which
        // a destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

// One row of the table: name, line and mode are the input, embedded says whether a server is
// expected. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct ModeCase {
    const char* name;
    OnlineCommandLine line;
    OnlineServices::Mode mode;
    bool embedded;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class EmbeddedByMode : public testing::TestWithParam<ModeCase> {};

TEST_P(EmbeddedByMode, StartsOnlyWhenTheLeaderboardIsLeftToTheGame) {
    const Folders folders;
    const ModeCase& c = GetParam();
    // Built after folders, so it starts under the overridden paths, and destroyed before it, so
    // the server is gone when its files are removed.
    OnlineServices services(c.line, c.mode);
    ASSERT_TRUE(services.Ok()) << services.Error();
    const OnlineSettings& settings = OnlineSettings::Current();
    const EmbeddedLeaderboard* board = services.Embedded();
    // An assertion, not an expectation: past this point board is null exactly when the case
    // expects no server, so the branch below can rely on it.
    ASSERT_EQ(board != nullptr, c.embedded);
    if (!board) {
        // The name that asks for the game's own server is no address to send requests to.
        const std::string asked = c.line.leaderboard.value_or("");
        EXPECT_EQ(settings.leaderboardUrl, asked == EmbeddedLeaderboard::Address ? "" : asked);
        EXPECT_EQ(CustomCertificateHandler::PUB_KEY(), "");
        return;
    }
    EXPECT_TRUE(board->BaseUrl().starts_with("https://127.0.0.1:")) << board->BaseUrl();
    EXPECT_EQ(settings.leaderboardUrl, board->BaseUrl());
    EXPECT_EQ(settings.dictionaryUrl, board->BaseUrl());
    EXPECT_EQ(settings.analyticsUrl, c.line.analytics.value_or(board->BaseUrl() + "/analytics/events"));
    // Only its own certificate is trusted, and its key is pinned.
    const std::filesystem::path pem = folders.root / "data" / "server" / "embedded-server.pem";
    EXPECT_TRUE(std::filesystem::is_regular_file(pem));
    EXPECT_EQ(CustomCertificateHandler::CA_FILE(), pem.string());
    EXPECT_EQ(CustomCertificateHandler::PUB_KEY(), board->PublicKeyPin());
    // The prefix is the form in which curl takes a pinned public key hash.
    EXPECT_TRUE(board->PublicKeyPin().starts_with("sha256//"));
}

// An absent optional means the option was not given, which is how a case leaves the choice to the
// mode.
OnlineCommandLine Line(std::optional<std::string> leaderboard, bool offline = false,
                       std::optional<std::string> analytics = std::nullopt) {
    OnlineCommandLine line;
    line.leaderboard = std::move(leaderboard);
    line.offline = offline;
    line.analytics = std::move(analytics);
    return line;
}

// Keeps the mode's defaults, under which a run without an address is expected to start the server.
// Bot turns that off, so it has to ask.
constexpr OnlineServices::Mode Window{};
constexpr OnlineServices::Mode Bot{.embeddedByDefault = false, .lockstep = true};

// Offline outranks both ways to get a server: the window's default in WindowOffline and the
// explicit request in BotAskingForItOffline.
INSTANTIATE_TEST_SUITE_P(Modes, EmbeddedByMode,
                         testing::Values(ModeCase{"WindowWithoutAddress", Line(std::nullopt), Window, true},
                                         ModeCase{"WindowOffline", Line(std::nullopt, true), Window, false},
                                         ModeCase{"WindowWithAServer", Line("https://scores.example"), Window, false},
                                         ModeCase{"WindowWithItsOwnCollector",
                                                  Line(std::nullopt, false, "https://c.example/e"), Window, true},
                                         ModeCase{"BotWithoutAddress", Line(std::nullopt), Bot, false},
                                         ModeCase{"BotAskingForIt", Line("embedded"), Bot, true},
                                         ModeCase{"BotAskingForItOffline", Line("embedded", true), Bot, false}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(EmbeddedLeaderboardAddress, IsAcceptedAsTheLeaderboardInTheSettingsFile) {
    const Folders folders;
    // Opening a file for writing does not create its parent folders, and the config folder starts
    // out absent.
    std::filesystem::create_directories(Settings::DefaultFile().parent_path());
    std::FILE* file = std::fopen(Settings::DefaultFile().c_str(), "w");
    ASSERT_TRUE(file);
    std::fputs("leaderboard = embedded\n", file);
    std::fclose(file);
    std::string problem;
    EXPECT_EQ(Settings::Load(Settings::DefaultFile(), &problem).leaderboardUrl, "embedded");
    EXPECT_EQ(problem, "");
    // With an empty command line and a mode that starts no server by default, only the settings
    // file can have asked for this one.
    OnlineServices services(OnlineCommandLine{}, Bot);
    EXPECT_NE(services.Embedded(), nullptr);
}

// A data folder that cannot hold the server costs the leaderboard, not the game.
TEST(EmbeddedLeaderboardAddress, AFolderThatCannotHoldItLeavesTheRunWithoutALeaderboard) {
    const Folders folders;
    std::filesystem::create_directories(folders.root / "data");
    // A plain file takes the place where the server's folder has to go, so the folder cannot be
    // created.
    std::FILE* file = std::fopen((folders.root / "data" / "server").c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    std::string error;
    // Called directly first, because the error text naming the path is checked here; the services
    // below meet the same blocked folder.
    EXPECT_EQ(EmbeddedLeaderboard::Start(EmbeddedLeaderboard::DefaultFolder(), CheckConstants{}, error), nullptr);
    EXPECT_NE(error.find((folders.root / "data" / "server").string()), std::string::npos) << error;

    OnlineServices services(OnlineCommandLine{}, Window);
    EXPECT_TRUE(services.Ok()) << services.Error();
    EXPECT_EQ(services.Embedded(), nullptr);
    EXPECT_EQ(OnlineSettings::Current().leaderboardUrl, "");
    EXPECT_EQ(CustomCertificateHandler::PUB_KEY(), "");
}

// The stdout of a command, read to its end.
class Pipe {
public:
    // Starts the command and returns without waiting for it, which is what lets two games run side
    // by side.
    explicit Pipe(const std::string& command) : file(::popen(command.c_str(), "r")) {}
    ~Pipe() {
        if (file) ::pclose(file);
    }
    // Returns an empty string if the command could not be started. Lines longer than the chunk
    // arrive in pieces and are joined again.
    std::string ReadAll() {
        std::string out;
        char chunk[4096];
        while (file && std::fgets(chunk, sizeof chunk, file)) out += chunk;
        return out;
    }
    // Waits for the command to end and returns its wait status, 0 for a clean exit, or -1 if there
    // is nothing to close. Clearing the pointer keeps the destructor from closing twice. Call it
    // after ReadAll, or a command still writing may be killed by the broken pipe.
    int Close() {
        const int status = file ? ::pclose(file) : -1;
        file = nullptr;
        return status;
    }

private:
    std::FILE* file;
};

std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a final newline, end is npos and the oversized length is cut to the rest of the
        // text. For "1\n2" the first pass takes "1" and moves start to 2, the second takes "2" and
        // ends the loop.
        lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Two bot processes at the same time on one data folder: each runs its own server on the shared
// database and certificate, both players' games are stored, and the printed results are the
// same as without any network.
TEST(EmbeddedLeaderboardProcesses, TwoGamesAtOnceShareOneBoardAndPrintWhatOfflineRunsPrint) {
    const Folders folders;
    // The children are processes of their own and don't see the overrides in Folders, so the paths
    // go through the environment. An empty LC_ALL lets LANG decide the locale.
    const std::string environment = "ZUNO_DATA='" + (folders.root / "data").string() + "' XDG_CONFIG_HOME='" +
                                    (folders.root / "config").string() + "' LANG=en_US.UTF-8 LC_ALL= ";
    const std::string game = std::string(ZUNO_BINARY_DIR) + "/bin/zuno --headless --autoplay --games 2 --seed 11 ";
    Pipe first(environment + game + "--leaderboard embedded --player-name First");
    Pipe second(environment + game + "--leaderboard embedded --player-name Second");
    // Both games are already running. If the second fills its pipe meanwhile, it just waits until
    // its output is read.
    const std::string firstOut = first.ReadAll();
    const std::string secondOut = second.ReadAll();
    EXPECT_EQ(first.Close(), 0);
    EXPECT_EQ(second.Close(), 0);
    Pipe offline(environment + game + "--offline");
    const std::string offlineOut = offline.ReadAll();
    EXPECT_EQ(offline.Close(), 0);
    EXPECT_EQ(firstOut, offlineOut);
    EXPECT_EQ(secondOut, offlineOut);
    const auto results = JsonLines(offlineOut);
    ASSERT_EQ(results.size(), 2u);
    // Both players play the same seed, so this one maximum is the expected score for either row.
    const int best = std::max(results[0]["score"].get<int>(), results[1]["score"].get<int>());
    ASSERT_GE(best, 1);

    // Read the board back through the same folder, as the next game would.
    std::string error;
    const auto board = EmbeddedLeaderboard::Start(folders.root / "data" / "server", CheckConstants{}, error);
    ASSERT_TRUE(board) << error;
    CurlHttpClient client;
    HttpRequest request;
    request.url = board->BaseUrl() + "/leaderboards/load-scores.php?amt=10&p=0&game=zuno";
    // The request carries the pin and certificate file itself, as no OnlineServices has set them
    // up in this test.
    request.certificate = {board->PublicKeyPin(), board->CertificateFile()};
    const auto operation = client.Send(request);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The transfer advances through Poll, so waiting without it would not finish; the deadline
    // turns a hang into a failure.
    while (!operation->IsDone() && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(operation->IsDone());
    ASSERT_TRUE(operation->Response().ok) << operation->Response().error;
    const auto page = nlohmann::json::parse(operation->Response().body);
    // One row per player: the best of the two games.
    ASSERT_EQ(page["scores"].size(), 2u) << page.dump();
    std::set<std::string> names;
    for (const auto& row : page["scores"]) {
        names.insert(row["name"].get<std::string>());
        // The server sends the score as a string but the position as a number.
        EXPECT_EQ(row["score"], std::to_string(best));
        EXPECT_EQ(row["position"], 1) << "equal scores share the rank";
        EXPECT_EQ(row["locale"], "us");
    }
    // Two rows under one name would pass the size check above but leave a single entry here.
    EXPECT_EQ(names, (std::set<std::string>{"First", "Second"}));
}

} // namespace
} // namespace zuno
