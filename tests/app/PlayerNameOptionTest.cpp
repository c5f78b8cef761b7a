// --player-name takes only names the name entry and the leaderboard take.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zuno {
namespace {

struct GameRun {
    std::string output; // stdout and stderr together
    int exitCode = -1;
};

// The arguments go into a shell command line unchanged, so callers must quote whatever the shell
// would split or interpret.
GameRun Zuno(const std::string& arguments) {
    GameRun run;
    const std::string command = ZUNO_BINARY_DIR "/bin/zuno " + arguments + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    while (std::fgets(chunk, sizeof chunk, pipe)) run.output += chunk;
    const int status = ::pclose(pipe);
    // The -1 for a run that did not exit normally matches neither code the test expects, so it
    // fails there.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(PlayerNameOption, ANameTheLeaderboardWouldRefuseIsOneLineAndExitCodeTwo) {
    // Twenty-five letters is one more than the longest name accepted below.
    for (const std::string& name : {std::string(25, 'n'), std::string("a,b"), std::string("a\x01b")}) {
        const GameRun run = Zuno("--headless --autoplay --games 1 --offline --player-name '" + name + "'");
        EXPECT_EQ(run.exitCode, 2) << name;
        EXPECT_EQ(run.output.rfind("zuno: --player-name", 0), 0u) << run.output;
        // The first newline must be the last character, hence exactly one line. Empty output would
        // also pass, as npos equals 0 - 1, but the prefix check above fails on it.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    }
    // Twenty-four characters are a name.
    const GameRun fine = Zuno("--headless --autoplay --games 1 --offline --player-name '" + std::string(24, 'n') + "'");
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
    EXPECT_NE(fine.output.find("\"score\""), std::string::npos);
}

} // namespace
} // namespace zuno
