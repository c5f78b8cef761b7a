// The rank count and the page query are served by the index on both storages, not a table scan; a page
// past the end of the board does not walk the index at all.
#include "TestSupport.h"
#include "server/PostgresScoreStore.h"
#include "server/SqliteScoreStore.h"
#include "server/StoreFactory.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace zuno::server;
using namespace zuno::server::test;

namespace {

const char* rankQuery = "SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE game = 'zuno' AND level = 0 "
                        "AND prefix BETWEEN 501 AND 511";
const char* pageQuery = "SELECT name, pid, score, level, locale FROM scores WHERE game = 'zuno' "
                        "ORDER BY score DESC, seq LIMIT 50 OFFSET 100";

std::string SqlitePlan(sqlite3* db, const std::string& query) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + query).c_str(), -1, &statement, nullptr);
    std::string plan;
    while (sqlite3_step(statement) == SQLITE_ROW)
        plan += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)) + std::string("\n");
    sqlite3_finalize(statement);
    return plan;
}

std::string PostgresPlan(PGconn* conn, const std::string& query) {
    PGresult* result = PQexec(conn, ("EXPLAIN " + query).c_str());
    std::string plan;
    for (int r = 0; r < PQntuples(result); ++r) plan += PQgetvalue(result, r, 0) + std::string("\n");
    PQclear(result);
    return plan;
}

TEST(QueryPlanTest, SqliteUsesTheRankIndex) {
    SqliteKind kind;
    auto store = StoreFactory::Open(kind.url, 1);
    for (int i = 0; i < 200; ++i) store->Submit({"zuno", "p" + std::to_string(i), "n", i * 7 % 1000, 1, "us"});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(kind.url.substr(7).c_str(), &db), SQLITE_OK);
    const std::string rank = SqlitePlan(db, rankQuery);
    const std::string page = SqlitePlan(db, pageQuery);
    sqlite3_close(db);
    EXPECT_NE(rank.find("SEARCH rank_counts USING PRIMARY KEY (game=? AND level=? AND prefix>? AND prefix<?)"),
              std::string::npos)
        << rank;
    EXPECT_NE(page.find("USING INDEX scores_by_rank"), std::string::npos) << page;
    EXPECT_EQ(page.find("TEMP B-TREE"), std::string::npos) << page;
}

TEST(QueryPlanTest, PostgresUsesTheRankIndex) {
    PostgresKind kind;
    {
        StoreFactory::Open(kind.url, 1); // makes the schema
        PGconn* conn = PQconnectdb(kind.url.c_str());
        ASSERT_EQ(PQstatus(conn), CONNECTION_OK);
        PQclear(PQexec(conn,
                       "INSERT INTO scores(game, pid, name, score, level, locale) "
                       "SELECT CASE WHEN g % 10 = 0 THEN 'other' ELSE 'zuno' END, 'p' || g, 'n', g % 1000, 1, 'us' "
                       "FROM generate_series(1, 20000) g"));
        StoreFactory::Open(kind.url, 1); // counts the rows written around the store
        PQclear(PQexec(conn, "VACUUM ANALYZE scores"));
        PQclear(PQexec(conn, "VACUUM ANALYZE rank_counts"));
        const std::string rank = PostgresPlan(conn, rankQuery);
        const std::string page = PostgresPlan(conn, pageQuery);
        PQfinish(conn);
        EXPECT_NE(rank.find("rank_counts_pkey"), std::string::npos) << rank; // index or bitmap index scan
        EXPECT_NE(page.find("Index Only Scan using scores_page"), std::string::npos) << page;
        EXPECT_EQ(rank.find("Seq Scan"), std::string::npos) << rank;
        EXPECT_EQ(page.find("Seq Scan"), std::string::npos) << page;
    }
}

// The virtual machine steps one run of the store's page statement takes on db: each row the index
// walk passes over costs a few, so they show whether the offset was walked.
int SqlitePageSteps(sqlite3* db, std::int64_t firstRow) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, SqliteScoreStore::PageStatement, -1, &statement, nullptr), SQLITE_OK);
    sqlite3_bind_text(statement, 1, "zuno", -1, SQLITE_STATIC);
    sqlite3_bind_int64(statement, 2, 51);
    sqlite3_bind_int64(statement, 3, firstRow - 1);
    sqlite3_bind_int64(statement, 4, firstRow);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) ++rows;
    const int steps = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0);
    EXPECT_EQ(sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0), 0);
    sqlite3_finalize(statement);
    EXPECT_EQ(rows, firstRow < 20000 ? 51 : 0) << firstRow;
    return steps;
}

TEST(QueryPlanTest, SqliteAnswersAPagePastTheEndWithoutWalkingTheIndex) {
    SqliteKind kind;
    const std::string path = kind.url.substr(7);
    StoreFactory::Open(kind.url, 1); // makes the schema
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 20000) "
                           "INSERT INTO scores SELECT 'zuno', 'p' || i, 'n', i % 1000, 1, 'us', i FROM g",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    StoreFactory::Open(kind.url, 1); // counts the rows written around the store

    const std::string plan = SqlitePlan(db, SqliteScoreStore::PageStatement);
    EXPECT_NE(plan.find("SEARCH rank_counts USING PRIMARY KEY (game=? AND level=?)"), std::string::npos) << plan;
    EXPECT_NE(plan.find("USING INDEX scores_by_rank"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;

    // The last full page walks 20 000 index entries; pages past the end (the last row is 19 999)
    // only read the board's length.
    const int nearEnd = SqlitePageSteps(db, 20000 - 51);
    EXPECT_GT(nearEnd, 20000);
    for (const std::int64_t firstRow : {std::int64_t{20000}, std::int64_t{20001}, std::int64_t{50'000'000'000}})
        EXPECT_LT(SqlitePageSteps(db, firstRow), 200) << firstRow;
    sqlite3_close(db);
}

TEST(QueryPlanTest, PostgresAnswersAPagePastTheEndWithoutWalkingTheIndex) {
    PostgresKind kind;
    StoreFactory::Open(kind.url, 1); // makes the schema
    PGconn* conn = PQconnectdb(kind.url.c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK);
    PQclear(PQexec(conn, "INSERT INTO scores(game, pid, name, score, level, locale) "
                         "SELECT 'zuno', 'p' || g, 'n', g % 1000, 1, 'us' FROM generate_series(1, 20000) g"));
    StoreFactory::Open(kind.url, 1); // counts the rows written around the store
    PQclear(PQexec(conn, "VACUUM ANALYZE scores"));
    PQclear(PQexec(conn, "VACUUM ANALYZE rank_counts"));
    // The store's sessions plan each statement once, for any values: so does this one.
    PQclear(PQexec(conn, "SET plan_cache_mode = force_generic_plan"));
    PQclear(PQprepare(conn, "page", PostgresScoreStore::PageStatement, 0, nullptr));
    // The executed plan of the store's own statement: which nodes ran, and how many rows each gave.
    const auto executed = [&](std::int64_t firstRow) {
        return PostgresPlan(conn, "(ANALYZE, COSTS OFF, TIMING OFF, SUMMARY OFF) EXECUTE page('zuno', 51, " +
                                      std::to_string(firstRow - 1) + ", " + std::to_string(firstRow) + ")");
    };
    const std::string nearEnd = executed(20000 - 51);
    const std::string pastEnd = executed(50'000'000'000);
    PQfinish(conn);
    EXPECT_NE(nearEnd.find("Index Only Scan using scores_page"), std::string::npos) << nearEnd;
    EXPECT_EQ(nearEnd.find("Seq Scan"), std::string::npos) << nearEnd;
    EXPECT_EQ(nearEnd.find("never executed"), std::string::npos) << nearEnd;
    EXPECT_NE(pastEnd.find("One-Time Filter"), std::string::npos) << pastEnd;
    // The walk of the index is in the plan but never ran.
    const std::size_t scan = pastEnd.find("Scan using scores_page");
    ASSERT_NE(scan, std::string::npos) << pastEnd;
    const std::string scanLine = pastEnd.substr(scan, pastEnd.find('\n', scan) - scan);
    EXPECT_NE(scanLine.find("never executed"), std::string::npos) << pastEnd;
}

} // namespace
