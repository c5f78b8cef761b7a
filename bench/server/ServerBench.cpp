// Server parts without the network: the WordNet index load, one definition, and the store's
// rank, page and submit on a board of 100,000 rows.
#include "server/SqliteScoreStore.h"
#include "server/WordNetDictionary.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <unistd.h>

using namespace zuno::server;

namespace {

void BM_WordNetLoad(benchmark::State& state) {
    for (auto _ : state) {
        WordNetDictionary dictionary("/usr/share/wordnet");
        benchmark::DoNotOptimize(dictionary.LemmaCount());
    }
    state.SetLabel("index files into the lemma table");
}
BENCHMARK(BM_WordNetLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Define(benchmark::State& state) {
    static const WordNetDictionary dictionary("/usr/share/wordnet");
    const std::vector<std::string> words = {"dog", "ran", "dogs", "stone", "happier", "light", "qzx"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(dictionary.Define(words[i++ % words.size()]));
}
BENCHMARK(BM_Define)->Unit(benchmark::kMicrosecond);

// One board of 100,000 rows in a temporary SQLite file, shared by the store benchmarks and removed
// at exit.
class BenchBoard {
public:
    BenchBoard()
        : folder(std::filesystem::temp_directory_path() / ("zuno-bench-" + std::to_string(getpid()))),
          store((std::filesystem::create_directories(folder),
                 std::make_unique<SqliteScoreStore>((folder / "board.sqlite3").string(), 2))) {
        std::mt19937_64 random(1);
        for (int i = 0; i < 100'000; ++i) {
            store->Submit({"zuno", "seed-" + std::to_string(i), "Seed", static_cast<std::int64_t>(random() % 1'000'000),
                           1, "us"});
        }
    }
    ~BenchBoard() {
        store.reset();
        std::filesystem::remove_all(folder);
    }
    SqliteScoreStore& Store() { return *store; }

private:
    std::filesystem::path folder;
    std::unique_ptr<SqliteScoreStore> store;
};

SqliteScoreStore& Board() {
    static BenchBoard board;
    return board.Store();
}

void BM_SqliteRank(benchmark::State& state) {
    SqliteScoreStore& store = Board();
    std::mt19937_64 random(2);
    for (auto _ : state) benchmark::DoNotOptimize(store.Rank("zuno", static_cast<std::int64_t>(random() % 1'000'000)));
}
BENCHMARK(BM_SqliteRank)->Unit(benchmark::kMicrosecond);

void BM_SqlitePage(benchmark::State& state) {
    SqliteScoreStore& store = Board();
    std::mt19937_64 random(3);
    for (auto _ : state) benchmark::DoNotOptimize(store.LoadPage("zuno", 5, static_cast<std::int64_t>(random() % 100)));
}
BENCHMARK(BM_SqlitePage)->Unit(benchmark::kMicrosecond);

void BM_SqliteSubmit(benchmark::State& state) {
    SqliteScoreStore& store = Board();
    std::mt19937_64 random(4);
    std::int64_t n = 0;
    for (auto _ : state) {
        store.Submit({"zuno", "bench-" + std::to_string(n++), "Bench", static_cast<std::int64_t>(random() % 1'000'000),
                      1, "us"});
    }
}
BENCHMARK(BM_SqliteSubmit)->Unit(benchmark::kMicrosecond);

// Eight threads submitting for the seeded players at once, about half of the games beating the
// player's best: those that do not are a read and take no write lock.
void BM_SqliteResubmitConcurrently(benchmark::State& state) {
    SqliteScoreStore& store = Board();
    std::mt19937_64 random(static_cast<std::uint64_t>(5 + state.thread_index()));
    for (auto _ : state) {
        store.Submit({"zuno", "seed-" + std::to_string(random() % 100'000), "Seed",
                      static_cast<std::int64_t>(random() % 1'000'000), 1, "us"});
    }
}
BENCHMARK(BM_SqliteResubmitConcurrently)->Unit(benchmark::kMicrosecond)->Threads(8)->UseRealTime();

} // namespace
