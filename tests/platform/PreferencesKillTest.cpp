#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/FilePreferences.h"

namespace zuno {
namespace {

namespace fs = std::filesystem;

// A record that tells its own generation and shows at once whether it is whole: a value cut
// short or spliced from two writes no longer matches its number.
std::string Record(int generation) {
    return "gen-" + std::to_string(generation) + ":" + std::string(200 + generation % 97, 'a' + generation % 26);
}

int GenerationOfRecord(const std::string& record) {
    const auto colon = record.find(':');
    if (record.rfind("gen-", 0) != 0 || colon == std::string::npos) return -1;
    const int generation = std::atoi(record.substr(4, colon - 4).c_str());
    return Record(generation) == record ? generation : -1;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes generation after generation, each as two changes (the record, then its number), until
// killed. It goes on from whatever generation the file holds, and reports its first finished
// generation on `done`, so the kill lands while it writes rather than while it starts.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int done) {
    Log::SetSink([](std::string_view) {});
    FilePreferences store(file);
    for (int generation = store.GetInt("Generation") + 1;; ++generation) {
        store.SetString("Record", Record(generation));
        store.SetInt("Generation", generation);
        if (done >= 0) {
            [[maybe_unused]] const auto sent = ::write(done, &generation, sizeof generation);
            ::close(done);
            done = -1;
        }
    }
}

// What a kill left behind.
struct Outcome {
    bool whole = false;
    int generation = 0;
    std::string problem;
};

// The file must be a complete JSON object in one of the two states a write can leave: the
// record of generation g with the number g-1 (killed between the two changes) or g.
Outcome Inspect(const fs::path& file) {
    Outcome outcome;
    const std::string text = ReadFile(file);
    if (text.empty()) return outcome.problem = "the file is empty", outcome;
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return outcome.problem = "not a JSON object: " + text, outcome;
    if (!document.contains("Record") || !document["Record"].is_string() || !document.contains("Generation") ||
        !document["Generation"].is_number_integer())
        return outcome.problem = "keys missing: " + text, outcome;
    const int record = GenerationOfRecord(document["Record"].get<std::string>());
    const int number = document["Generation"].get<int>();
    if (record < 0) return outcome.problem = "a record spliced or cut short: " + text, outcome;
    if (number != record && number != record - 1)
        return outcome.problem = "record and number disagree: " + text, outcome;
    outcome.whole = true;
    outcome.generation = number;
    return outcome;
}

int LeftoverTemporaries(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++count;
    return count;
}

TEST(PreferencesUnderKill, EveryKillLeavesTheOldOrTheNewFileAndNothingGoesBack) {
    char pattern[] = "/tmp/zuno-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const fs::path file = folder / "preferences.json";
    // The log sink is an engine's; the writers forked from here inherit it.
    Engine engine;
    {
        LogCapture quiet;
        FilePreferences first(file);
        first.SetString("Record", Record(0));
        first.SetInt("Generation", 0);
    }

    constexpr int MaxKills = 300, MinKills = 100;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 2000);
    int previous = 0, betweenTheTwoChanges = 0;
    const auto start = std::chrono::steady_clock::now();
    // Up to 300 kills, but at least 100 and otherwise no longer than about four seconds.
    int kills = 0;
    auto inTime = [&] { return std::chrono::steady_clock::now() - start < std::chrono::seconds(4); };
    for (int kill = 0; kill < MaxKills && (kill < MinKills || inTime()); kill = ++kills) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            WriteUntilKilled(file, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        int acknowledged = -1;
        ASSERT_EQ(::read(pipeEnds[0], &acknowledged, sizeof acknowledged), static_cast<ssize_t>(sizeof acknowledged));
        ::close(pipeEnds[0]);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";

        const Outcome outcome = Inspect(file);
        ASSERT_TRUE(outcome.whole) << "after kill " << kill << ": " << outcome.problem;
        ASSERT_GE(outcome.generation, previous) << "after kill " << kill << " the file went back";
        ASSERT_GE(outcome.generation, acknowledged) << "after kill " << kill << " a finished write was lost";
        const nlohmann::json document = nlohmann::json::parse(ReadFile(file));
        if (GenerationOfRecord(document["Record"].get<std::string>()) != outcome.generation) ++betweenTheTwoChanges;
        previous = outcome.generation;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The store reads what the last kill left without moving anything aside.
    LogCapture log;
    FilePreferences after(file);
    EXPECT_EQ(after.GetInt("Generation"), previous);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    const int leftovers = LeftoverTemporaries(folder);
    // Killed writes leave their temporaries; once they are old, the next opening removes them.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - FilePreferences::StaleTemporaryAge -
                                                  std::chrono::seconds(1));
    {
        FilePreferences cleaning(file);
        EXPECT_EQ(cleaning.GetInt("Generation"), previous);
    }
    EXPECT_EQ(LeftoverTemporaries(folder), 0);
    // The figures for the robustness notes.
    std::printf("kill -9: %d kills in %.1f s, every one leaving a whole file: %d between a record and its number, "
                "%d generations written, %d temporary files left by killed writes\n",
                kills, seconds, betweenTheTwoChanges, previous, leftovers);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
} // namespace zuno
