// The rank count and the page query are served by the index on both storages, not a table scan.
#include "TestSupport.h"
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
        EXPECT_NE(page.find("Index Scan using scores_by_rank"), std::string::npos) << page;
        EXPECT_EQ(rank.find("Seq Scan"), std::string::npos) << rank;
        EXPECT_EQ(page.find("Seq Scan"), std::string::npos) << page;
    }
}

} // namespace
