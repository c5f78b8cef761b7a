// Bot games heard through the real sound device: the game itself run as a child process with
// OpenAL Soft's null driver, which mixes without hardware.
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

struct GameRun {
    std::string out; // stdout
    std::string err; // stderr
    int exitCode = -1;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder for one test: the child's stderr and trace files go here.
struct Scratch {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zuno-headless-sound-" + std::to_string(::getpid()));
    Scratch() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Runs the game with `arguments` and the environment `environment` ("NAME=value ...").
    GameRun Game(const std::string& environment, const std::string& arguments) const {
        const std::filesystem::path err = root / "stderr.txt";
        const std::string command =
            environment + " " + ZUNO_BINARY_DIR "/bin/zuno " + arguments + " 2>'" + err.string() + "'";
        GameRun run;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        char chunk[4096];
        while (std::fgets(chunk, sizeof chunk, pipe)) run.out += chunk;
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = ReadFile(err);
        return run;
    }
};

constexpr const char* Games = "--headless --autoplay --games 2 --seed 11 --offline";

TEST(HeadlessSound, PlaysTheSameGamesAsWithoutSound) {
    const Scratch scratch;
    const std::string quietTrace = (scratch.root / "quiet.jsonl").string();
    const std::string heardTrace = (scratch.root / "heard.jsonl").string();
    const GameRun quiet = scratch.Game("ALSOFT_DRIVERS=null", std::string(Games) + " --trace '" + quietTrace + "'");
    const GameRun heard =
        scratch.Game("ALSOFT_DRIVERS=null", std::string(Games) + " --sound --trace '" + heardTrace + "'");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    ASSERT_EQ(heard.exitCode, 0) << heard.err;
    EXPECT_EQ(heard.err, "");
    EXPECT_NE(quiet.out.find("\"score\""), std::string::npos) << quiet.out;
    EXPECT_EQ(heard.out, quiet.out);
    const std::string trace = ReadFile(quietTrace);
    EXPECT_NE(trace.find("\"words\""), std::string::npos);
    EXPECT_EQ(ReadFile(heardTrace), trace);
}

// Sound was asked for, so a machine without a device is an error, not a silent run.
TEST(HeadlessSound, WithoutADeviceSaysSoInOneLineAndExitsWithTwo) {
    const Scratch scratch;
    // A driver list naming no driver OpenAL Soft has leaves it nothing to open.
    const GameRun run = scratch.Game("ALSOFT_DRIVERS=nosuchdriver", std::string(Games) + " --sound");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "") << "no game is played";
    EXPECT_EQ(run.err.rfind("zuno: --sound found no sound device", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;

    // Without --sound the same machine plays silently as before.
    const GameRun silent = scratch.Game("ALSOFT_DRIVERS=nosuchdriver", std::string(Games));
    EXPECT_EQ(silent.exitCode, 0) << silent.err;
    EXPECT_NE(silent.out.find("\"score\""), std::string::npos);
}

// Where the sound output cannot be opened, ALSA and OpenAL Soft keep their own error lines to
// themselves: the player reads the game's one line and nothing else.
TEST(HeadlessSound, TheSoundLibrariesAddNoLinesOfTheirOwn) {
    const Scratch scratch;
    // OpenAL Soft's ALSA output asked for a PCM that no machine has.
    const std::filesystem::path conf = scratch.root / "alsoft.conf";
    std::ofstream(conf) << "[alsa]\ndevice = zuno-no-such-pcm\n";
    const std::string environment = "ALSOFT_DRIVERS=alsa ALSOFT_CONF='" + conf.string() + "'";
    const GameRun run = scratch.Game(environment, std::string(Games) + " --sound");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind("zuno: --sound found no sound device", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

} // namespace
} // namespace zuno
