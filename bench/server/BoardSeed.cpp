/*
 * Fills a score store from four threads and, on PostgreSQL, vacuums two tables afterwards. Fill
 * calls Submit from all its workers at once, so the store has to allow that.
 */
#include "BoardSeed.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace zuno::server::load {

void BoardSeed::Fill(ScoreStore& store, int rows) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    const int threads = 4;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            // One generator per worker, seeded 1 to 4, so a player gets the same score in every
            // run.
            std::mt19937_64 random(static_cast<std::uint64_t>(t) + 1);
            // Stepping by the thread count splits the rows without overlap: of 10 rows, worker 1
            // writes 1, 5 and 9.
            for (int i = t; i < rows; i += threads) {
                store.Submit({"zuno", "seed-" + std::to_string(i), "Seed",
                              static_cast<std::int64_t>(random() % 1'000'000), 10, "us"});
            }
        });
    }
    for (auto& w : workers) w.join();
    std::printf("filled %d rows in %.1f s\n", rows,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void BoardSeed::Vacuum(const std::string& url) {
    if (url.starts_with("sqlite:")) return;
    PGconn* conn = PQconnectdb(url.c_str());
    if (PQstatus(conn) == CONNECTION_OK) {
        // PostgreSQL does not allow VACUUM in a transaction block, so each table gets a command of
        // its own.
        PQclear(PQexec(conn, "VACUUM ANALYZE scores"));
        PQclear(PQexec(conn, "VACUUM ANALYZE rank_counts"));
        std::printf("vacuumed after the fill\n");
    }
    PQfinish(conn);
}

} // namespace zuno::server::load
