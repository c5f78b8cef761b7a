// The storage rules, run against SQLite and against a PostgreSQL cluster the test run starts.
#include "TestSupport.h"
#include "server/StoreFactory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <thread>

using namespace zuno::server;
using namespace zuno::server::test;

namespace {

template <typename Kind>
class ScoreStoreTest : public testing::Test {
protected:
    ScoreEntry Entry(const std::string& pid, std::int64_t score, const std::string& name = "",
                     const std::string& game = "zuno") {
        return ScoreEntry{game, pid, name.empty() ? "n-" + pid : name, score, 3, "us"};
    }
    std::vector<std::string> Pids(const std::vector<RankedScore>& rows) {
        std::vector<std::string> pids;
        for (const RankedScore& row : rows) pids.push_back(row.entry.pid);
        return pids;
    }
    std::vector<std::int64_t> Positions(const std::vector<RankedScore>& rows) {
        std::vector<std::int64_t> positions;
        for (const RankedScore& row : rows) positions.push_back(row.position);
        return positions;
    }

    Kind kind;
    std::unique_ptr<ScoreStore> store = StoreFactory::Open(kind.url, 4);
};

using Kinds = testing::Types<SqliteKind, PostgresKind>;
TYPED_TEST_SUITE(ScoreStoreTest, Kinds, KindNames);

TYPED_TEST(ScoreStoreTest, RanksShareTiesAndCountOnlyStrictlyHigherScores) {
    for (auto [pid, score] : {std::pair{"a", 100}, {"b", 90}, {"c", 90}, {"d", 80}})
        this->store->Submit(this->Entry(pid, score));
    EXPECT_EQ(this->Positions(this->store->LoadPage("zuno", 10, 0)), (std::vector<std::int64_t>{1, 2, 2, 4}));
    EXPECT_EQ(this->store->Rank("zuno", 1000), 1);
    EXPECT_EQ(this->store->Rank("zuno", 100), 1);
    EXPECT_EQ(this->store->Rank("zuno", 90), 2);
    EXPECT_EQ(this->store->Rank("zuno", 85), 4);
    EXPECT_EQ(this->store->Rank("zuno", 0), 5);
    EXPECT_EQ(this->store->Rank("empty-game", 10), 1);
}

TYPED_TEST(ScoreStoreTest, RanksHoldAcrossTheWholeRangeOfScoresAndAfterImprovements) {
    // Scores that differ in one byte each, at every byte of the 64 bits, and their neighbours.
    std::vector<std::int64_t> scores = {0, 1, 255, 256, 257, 65535, 65536, INT64_MAX, INT64_MAX - 1};
    for (int shift = 8; shift < 63; shift += 8) {
        scores.push_back(std::int64_t{1} << shift);
        scores.push_back((std::int64_t{1} << shift) - 1);
        scores.push_back((std::int64_t{3} << shift) + 5);
    }
    int n = 0;
    for (const std::int64_t score : scores) this->store->Submit(this->Entry("p" + std::to_string(n++), score));
    // Improvements move a row between prefixes at several levels at once.
    for (int i = 0; i < n; i += 3)
        this->store->Submit(this->Entry("p" + std::to_string(i), scores[static_cast<std::size_t>(i)] | 0x10101));
    std::vector<std::int64_t> stored;
    for (const RankedScore& row : this->store->LoadPage("zuno", 50, 0)) stored.push_back(row.entry.score);
    ASSERT_EQ(stored.size(), scores.size());
    for (const std::int64_t probe : {std::int64_t{0}, std::int64_t{1}, std::int64_t{256}, std::int64_t{65537},
                                     std::int64_t{1} << 40, (std::int64_t{3} << 24) + 6, INT64_MAX - 1, INT64_MAX}) {
        const auto higher = std::count_if(stored.begin(), stored.end(), [&](std::int64_t s) { return s > probe; });
        EXPECT_EQ(this->store->Rank("zuno", probe), higher + 1) << probe;
    }
    for (const std::int64_t s : stored) {
        const auto higher = std::count_if(stored.begin(), stored.end(), [&](std::int64_t o) { return o > s; });
        EXPECT_EQ(this->store->Rank("zuno", s), higher + 1) << s;
    }
}

TYPED_TEST(ScoreStoreTest, PagesCrossTiesInSubmissionOrderAndEndEmpty) {
    // Three rows tie at 50; the one submitted first leads them whatever its name.
    for (auto [pid, score] : {std::pair{"t1", 50}, {"top", 70}, {"t2", 50}, {"low", 10}, {"t3", 50}}) {
        this->store->Submit(this->Entry(pid, score));
    }
    const auto first = this->store->LoadPage("zuno", 2, 0);
    const auto second = this->store->LoadPage("zuno", 2, 1);
    const auto third = this->store->LoadPage("zuno", 2, 2);
    EXPECT_EQ(this->Pids(first), (std::vector<std::string>{"top", "t1"}));
    EXPECT_EQ(this->Pids(second), (std::vector<std::string>{"t2", "t3"}));
    EXPECT_EQ(this->Positions(second), (std::vector<std::int64_t>{2, 2})); // the tie began on the page before
    EXPECT_EQ(this->Pids(third), (std::vector<std::string>{"low"}));
    EXPECT_EQ(this->Positions(third), (std::vector<std::int64_t>{5}));
    EXPECT_TRUE(this->store->LoadPage("zuno", 2, 3).empty());
    EXPECT_TRUE(this->store->LoadPage("zuno", 50, 1000).empty());
}

TYPED_TEST(ScoreStoreTest, PagesAtAndPastTheEndOfTheBoard) {
    // The board ends in a tie of zero scores, which the game submits; another game's rows make the
    // other board longer. Every page is the matching slice of the whole board with its positions.
    for (auto [pid, score] : {std::pair{"a", 30}, {"z1", 0}, {"b", 20}, {"z2", 0}, {"z3", 0}})
        this->store->Submit(this->Entry(pid, score));
    for (int i = 0; i < 12; ++i) this->store->Submit(this->Entry("o" + std::to_string(i), i, "", "other"));
    const auto board = this->store->LoadPage("zuno", 50, 0);
    ASSERT_EQ(this->Pids(board), (std::vector<std::string>{"a", "b", "z1", "z2", "z3"}));
    ASSERT_EQ(this->Positions(board), (std::vector<std::int64_t>{1, 2, 3, 3, 3}));
    for (const int amount : {1, 2, 3, 4, 5, 6, 50}) {
        for (const std::int64_t page :
             {std::int64_t{0}, std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{4}, std::int64_t{5},
              std::int64_t{6}, std::int64_t{1'000'000'000}}) {
            const auto rows = this->store->LoadPage("zuno", amount, page);
            const std::int64_t first = std::min<std::int64_t>(page * amount, 5);
            const std::int64_t last = std::min<std::int64_t>(first + amount, 5);
            const std::vector<RankedScore> expected(board.begin() + first, board.begin() + last);
            EXPECT_EQ(this->Pids(rows), this->Pids(expected)) << amount << " rows, page " << page;
            EXPECT_EQ(this->Positions(rows), this->Positions(expected)) << amount << " rows, page " << page;
        }
    }
    // The board's length counts every row once, the zero scores too, and not improvements again.
    this->store->Submit(this->Entry("z3", 25));
    EXPECT_EQ(this->store->Count("zuno"), 5);
    EXPECT_EQ(this->store->Count("other"), 12);
    EXPECT_EQ(this->store->Count("never-seen"), 0);
    EXPECT_EQ(this->Pids(this->store->LoadPage("zuno", 2, 2)), (std::vector<std::string>{"z2"}));
    EXPECT_TRUE(this->store->LoadPage("zuno", 2, 3).empty());
    EXPECT_TRUE(this->store->LoadPage("never-seen", 1, 1).empty());
    EXPECT_EQ(this->store->LoadPage("other", 1, 11).at(0).entry.score, 0);
    EXPECT_TRUE(this->store->LoadPage("other", 1, 12).empty());
}

TYPED_TEST(ScoreStoreTest, KeepsEachPlayersBestOnly) {
    EXPECT_TRUE(this->store->Submit(this->Entry("p", 100, "First")));
    EXPECT_FALSE(this->store->Submit(this->Entry("p", 60, "Lower")));
    EXPECT_FALSE(this->store->Submit(this->Entry("p", 100, "Equal")));
    auto rows = this->store->LoadPage("zuno", 10, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].entry.name, "First");
    EXPECT_EQ(rows[0].entry.score, 100);

    this->store->Submit(this->Entry("q", 150));
    EXPECT_TRUE(this->store->Submit(this->Entry("p", 150, "Higher")));
    rows = this->store->LoadPage("zuno", 10, 0);
    ASSERT_EQ(rows.size(), 2u);
    // The improved score counts from its own submission, so it follows the earlier 150.
    EXPECT_EQ(this->Pids(rows), (std::vector<std::string>{"q", "p"}));
    EXPECT_EQ(rows[1].entry.name, "Higher");
    EXPECT_EQ(this->Positions(rows), (std::vector<std::int64_t>{1, 1}));
}

TYPED_TEST(ScoreStoreTest, KeepsEveryFieldAndTheFullRangeOfNumbers) {
    const ScoreEntry entry{"zuno", "ID-ü", "Zoë 😀", INT64_MAX, INT64_MAX, "de"};
    this->store->Submit(entry);
    const auto rows = this->store->LoadPage("zuno", 1, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].entry.name, entry.name);
    EXPECT_EQ(rows[0].entry.pid, entry.pid);
    EXPECT_EQ(rows[0].entry.score, INT64_MAX);
    EXPECT_EQ(rows[0].entry.level, INT64_MAX);
    EXPECT_EQ(rows[0].entry.locale, "de");
    EXPECT_EQ(rows[0].entry.game, "zuno");
}

TYPED_TEST(ScoreStoreTest, EachGameIsItsOwnBoard) {
    this->store->Submit(this->Entry("p", 10, "", "zuno"));
    this->store->Submit(this->Entry("p", 99, "", "other"));
    EXPECT_EQ(this->store->LoadPage("zuno", 10, 0).at(0).entry.score, 10);
    EXPECT_EQ(this->store->LoadPage("other", 10, 0).at(0).entry.score, 99);
    EXPECT_EQ(this->store->Rank("zuno", 50), 1);
    EXPECT_TRUE(this->store->LoadPage("never-seen", 10, 0).empty());
}

TYPED_TEST(ScoreStoreTest, ConcurrentSubmissionsLoseNoneAndRankCorrectly) {
    constexpr int threads = 6;
    constexpr int perThread = 40;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                // Own rows with tied scores, and one row all threads fight over.
                this->store->Submit(this->Entry("t" + std::to_string(t) + "-" + std::to_string(i), i % 10));
                this->store->Submit(this->Entry("shared", t * perThread + i));
            }
        });
    }
    for (std::thread& worker : workers) worker.join();

    std::vector<RankedScore> all;
    for (std::int64_t page = 0;; ++page) {
        const auto rows = this->store->LoadPage("zuno", 50, page);
        all.insert(all.end(), rows.begin(), rows.end());
        if (rows.size() < 50) break;
    }
    ASSERT_EQ(all.size(), static_cast<std::size_t>(threads * perThread + 1));
    EXPECT_EQ(all.front().entry.pid, "shared");
    EXPECT_EQ(all.front().entry.score, threads * perThread - 1);
    std::set<std::string> pids;
    for (const RankedScore& row : all) {
        pids.insert(row.entry.pid);
        const auto higher = std::count_if(
            all.begin(), all.end(), [&](const RankedScore& other) { return other.entry.score > row.entry.score; });
        EXPECT_EQ(row.position, higher + 1) << row.entry.pid;
        EXPECT_EQ(this->store->Rank("zuno", row.entry.score), higher + 1) << row.entry.pid;
    }
    EXPECT_EQ(pids.size(), all.size());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const RankedScore& a, const RankedScore& b) {
        return a.entry.score > b.entry.score;
    }));
}

TYPED_TEST(ScoreStoreTest, StoresEventBatchesWithTheirReceiveTime) {
    this->store->StoreEvents({R"({"name":"Easy"})", R"({"name":"Hard"})"}, 1'700'000'000'123);
    this->store->StoreEvents({R"({"name":"app_open"})"}, 1'700'000'000'999);
    const std::vector<StoredEvent> events = this->store->LoadEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].body, R"({"name":"Easy"})");
    EXPECT_EQ(events[0].receivedAtMs, 1'700'000'000'123);
    EXPECT_EQ(events[2].body, R"({"name":"app_open"})");
    EXPECT_EQ(events[2].receivedAtMs, 1'700'000'000'999);
}

TYPED_TEST(ScoreStoreTest, ReopeningFindsWhatWasStored) {
    this->store->Submit(this->Entry("p", 42));
    this->store.reset();
    const auto again = StoreFactory::Open(this->kind.url, 1);
    EXPECT_EQ(again->LoadPage("zuno", 5, 0).at(0).entry.score, 42);
}

} // namespace

namespace {

// A store written before the counts table was filled: its rows must rank once it is opened again.
TEST(SqliteStoreOpening, FillsTheRankCountsOfRowsStoredWithoutThem) {
    SqliteKind kind;
    {
        std::unique_ptr<ScoreStore> store = StoreFactory::Open(kind.url, 1);
        for (auto [pid, score] : {std::pair{"a", 100}, {"b", 90}, {"c", 80}, {"d", 300}})
            store->Submit(ScoreEntry{"zuno", pid, std::string("n-") + pid, score, 3, "us"});
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((kind.folder.Path() + "/scores.sqlite3").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM rank_counts", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    std::unique_ptr<ScoreStore> store = StoreFactory::Open(kind.url, 1);
    EXPECT_EQ(store->Rank("zuno", 1000), 1);
    EXPECT_EQ(store->Rank("zuno", 95), 3);
    EXPECT_EQ(store->Rank("zuno", 85), 4);
    EXPECT_EQ(store->Rank("zuno", 0), 5);
    EXPECT_EQ(store->Count("zuno"), 4);
}

} // namespace
