/*
 * Measures what keeping a game costs, in file size and in time. Both benchmarks point the profile
 * store at a scratch folder and let the bot play the main scene with the shipped words. The size
 * benchmark watches the saved file from outside while the game runs, whereas the write benchmark
 * plays first and then repeats the capture, the conversion to JSON and the write on a game that
 * stands still.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/Autoplay.h"
#include "content/scenes/MainScene.h"
#include "platform/core/TextAsset.h"
#include "platform/store/ProfileFiles.h"
#include "play/GameKeeper.h"
#include "play/Hand.h"
#include "play/SavedGame.h"
#include "presentation/PreferenceKeys.h"
#include "testkit/BuiltContent.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

namespace fs = std::filesystem;

// A profile folder of the benchmark's own, removed afterwards.
struct ScratchProfile {
    fs::path path;
    ScratchProfile() {
        // A writable array, because mkdtemp puts the name it chose in place of the X's.
        char pattern[] = "/tmp/zuno-bench-saved-XXXXXX";
        path = ::mkdtemp(pattern);
        ProfileFiles::Use(path);
    }
    ~ScratchProfile() {
        // With an error code remove_all reports a failed removal instead of throwing a filesystem
        // error, which must not leave a destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

std::shared_ptr<const TextAsset> ShippedWords() {
    std::string why;
    return TextAsset::Load(testkit::BuiltContentDir() / "words.txt", &why);
}

// The size of the kept game after every turn of ten seeded bot games on the shipped list: the
// median and the largest, in bytes.
void BM_SavedGameSize(benchmark::State& state) {
    std::vector<double> sizes;
    for (auto _ : state) {
        // Each pass starts afresh, so the counters describe the last pass alone.
        sizes.clear();
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            testkit::TestWorld world(seed);
            ScratchProfile profile;
            MainSceneOptions options;
            options.wordList = ShippedWords();
            options.mascot = true;
            RegisterMainScene(world.engine().scenes(), options);
            // Seeded right before the load, so random numbers drawn earlier don't affect how the
            // scene starts.
            world.engine().random().Seed(seed);
            world.engine().scenes().LoadNow("Main");
            Hand* hand = FindPlayDriver(world.engine().scene());
            if (!hand) {
                state.SkipWithError("no play driver");
                return;
            }
            AutoplayBot bot(world.engine());
            bot.Attach(hand);
            const fs::path file = profile.path / PreferenceKeys::SavedGameFile;
            fs::file_time_type seen{};
            for (int frame = 0; frame < 400000 && !hand->IsGameOver(); ++frame) {
                bot.BeforeFrame();
                world.engine().Step();
                std::error_code missing;
                const auto written = fs::last_write_time(file, missing);
                // A changed modification time stands for a new save. Until the first save the
                // query fails and the frame is skipped, and several writes within one frame count
                // once.
                if (!missing && written != seen) {
                    seen = written;
                    sizes.push_back(static_cast<double>(fs::file_size(file)));
                }
            }
        }
    }
    if (sizes.empty()) {
        state.SkipWithError("no game was kept");
        return;
    }
    std::sort(sizes.begin(), sizes.end());
    // With an even count this takes the upper of the two middle values: of 150 sizes, index 75.
    state.counters["median_bytes"] = sizes[sizes.size() / 2];
    state.counters["largest_bytes"] = sizes.back();
    state.counters["turns_kept"] = static_cast<double>(sizes.size());
}
// One iteration already plays all ten games.
BENCHMARK(BM_SavedGameSize)->Iterations(1)->Unit(benchmark::kMillisecond);

// Keeping one turn: the game as it stands after fifteen turns, turned into JSON and written
// atomically (a temporary file, flushed to disk, renamed over the old one).
void BM_SavedGameWrite(benchmark::State& state) {
    testkit::TestWorld world(5);
    ScratchProfile profile;
    MainSceneOptions options;
    options.wordList = ShippedWords();
    options.mascot = true;
    RegisterMainScene(world.engine().scenes(), options);
    AutoplaySession session(world.engine());
    session.PlayGame(5, 0, nullptr, 5'000'000, 15);
    Hand* hand = FindPlayDriver(world.engine().scene());
    // The keeper is looked up on the hand's own object, so one null check covers a missing hand
    // and a missing keeper.
    const GameKeeper* keeper = hand ? hand->GetComponent<GameKeeper>() : nullptr;
    if (!keeper) {
        state.SkipWithError("no keeper beside the hand");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        // All three steps are timed, and each pass writes to the same file name, so from the
        // second pass on there is an old file to replace.
        const SavedGame game = keeper->Capture();
        const std::string text = game.ToJson();
        bytes = text.size();
        if (!ProfileFiles::Write(PreferenceKeys::SavedGameFile, text)) {
            state.SkipWithError("the write failed");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SavedGameWrite)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zuno
