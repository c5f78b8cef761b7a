// The daily game from the command line: one day deals one game to every profile, another day
// another, and only a profile's first game of a day reaches that day's board.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "play/DailyGame.h"
#include "server/SqliteScoreStore.h"

namespace zuno {
namespace {

// A scratch folder with a data folder shared by the runs and one profile folder per name.
struct DailyFolders {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zuno-daily-run-" + std::to_string(::getpid()));
    DailyFolders() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~DailyFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    struct Run {
        int exitCode = -1;
        std::vector<nlohmann::json> games;
        std::string err;
    };

    Run Zuno(const std::string& profile, const std::string& arguments) const {
        const std::string out = (root / "out").string(), err = (root / "err").string();
        // The bot keeps a profile only when --profile names it.
        const std::string command = "cd " + root.string() + " && ZUNO_DATA=" + (root / "data").string() +
                                    " " ZUNO_BINARY_DIR "/bin/zuno --headless --autoplay --no-decorations --profile " +
                                    (root / profile).string() + " " + arguments + " >" + out + " 2>" + err;
        Run run;
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream lines(out);
        for (std::string line; std::getline(lines, line);) run.games.push_back(nlohmann::json::parse(line));
        std::ifstream errors(err);
        std::stringstream text;
        text << errors.rdbuf();
        run.err = text.str();
        return run;
    }

    std::vector<server::RankedScore> Board(const std::string& game) const {
        server::SqliteScoreStore store((root / "data" / "server" / "leaderboard.sqlite3").string());
        return store.LoadPage(game, 50, 0);
    }
};

TEST(DailyRun, OneDayDealsOneGameToEveryProfileAndAnotherDayAnother) {
    const DailyFolders folders;
    const auto first = folders.Zuno("ada", "--offline --daily --date 2026-12-26");
    const auto second = folders.Zuno("bob", "--offline --daily --date 2026-12-26");
    const auto next = folders.Zuno("ada", "--offline --daily --date 2026-12-27");
    for (const auto* run : {&first, &second, &next}) {
        ASSERT_EQ(run->exitCode, 0) << run->err;
        ASSERT_EQ(run->games.size(), 1u);
    }
    const nlohmann::json& a = first.games[0];
    const nlohmann::json& b = second.games[0];
    EXPECT_EQ(a["daily"], "2026-12-26");
    EXPECT_EQ(a["seed"], Daily::Seed("2026-12-26"));
    for (const char* key : {"score", "moves", "words", "share"}) EXPECT_EQ(a[key], b[key]) << key;
    EXPECT_GT(a["words"].size(), 0u);
    const std::string share = a["share"];
    EXPECT_NE(share.find("2026-12-26"), std::string::npos) << share;
    EXPECT_NE(share.find(std::to_string(a["score"].get<int>()) + " points"), std::string::npos) << share;
    EXPECT_NE(share.find(std::to_string(a["words"].size()) + " words"), std::string::npos) << share;
    EXPECT_NE(next.games[0]["words"], a["words"]);
    EXPECT_EQ(next.games[0]["daily"], "2026-12-27");
}

TEST(DailyRun, OnlyAProfilesFirstGameOfADayReachesThatDaysBoard) {
    const DailyFolders folders;
    const std::string day = "--leaderboard embedded --daily --date 2026-12-26 --player-name ";
    const auto first = folders.Zuno("ada", day + "Ada");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<server::RankedScore> board = folders.Board("zuno-daily-2026-12-26");
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].entry.name, "Ada");
    EXPECT_EQ(board[0].entry.score, first.games[0]["score"].get<int>());
    EXPECT_TRUE(folders.Board("zuno").empty()); // the all-time board stays as it was

    // The same profile again that day, under another name and twice: practice, nothing is sent.
    const auto again = folders.Zuno("ada", "--games 2 " + day + "Bea");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    ASSERT_EQ(again.games.size(), 2u);
    EXPECT_EQ(again.games[0]["score"], first.games[0]["score"]);
    const std::vector<server::RankedScore> after = folders.Board("zuno-daily-2026-12-26");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].entry.name, "Ada");

    // Another profile's first game of the day is its own row.
    const auto other = folders.Zuno("cy", day + "Cy");
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(folders.Board("zuno-daily-2026-12-26").size(), 2u);
}

} // namespace
} // namespace zuno
