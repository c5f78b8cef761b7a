// The database failing under a running zuno-server: PostgreSQL restarted (the pages come back on
// their own), a table locked by another session (quick 503s, not hanging requests), and the store's
// settings for those bounds read from the database URL.
#include "TestSupport.h"
#include "server/PostgresScoreStore.h"
#include "server/SqliteScoreStore.h"
#include "serverkit/PostgresCluster.h"
#include "serverkit/ServerProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

using namespace zuno::server;
using namespace zuno::server::test;
using Clock = std::chrono::steady_clock;

namespace {

const std::string pagePath = "/leaderboards/load-scores.php?amt=5&p=0&game=zuno";

// zuno-server over plain HTTP on one database; requests give up after `patience` seconds.
class RunningServer {
public:
    explicit RunningServer(const std::string& url)
        : process({"--plain-http", "--listen", "127.0.0.1:0", "--database", url, "--submit-rate", "0", "--wordnet",
                   folder.Path() + "/no-wordnet", "--quiet"}),
          port(process.WaitForPort()) {}

    // The status of one GET on a fresh connection, 0 when no answer came within the patience.
    int Status(const std::string& path, int patienceSeconds = 3) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(patienceSeconds);
        client.set_read_timeout(patienceSeconds);
        const httplib::Result result = client.Get(path);
        return result ? result->status : 0;
    }

    // Polls until the path answers 200; the seconds it took, or a negative number past the limit.
    double SecondsUntilOk(const std::string& path, double limitSeconds) {
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::duration<double>(limitSeconds)) {
            if (Status(path, 1) == 200) return std::chrono::duration<double>(Clock::now() - start).count();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    TempFolder folder;
    ServerProcess process;
    int port;
};

// A session of its own on the database, as an operator's psql or a migration would hold one.
class Session {
public:
    explicit Session(const std::string& url) : conn(PQconnectdb(url.c_str()), PQfinish) {
        if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    }
    void Execute(const std::string& sql) {
        std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), PQclear);
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn;
};

TEST(DatabaseFaultTest, PagesComeBackAfterPostgresRestarts) {
    // A cluster of this test's own: the run's shared one serves other tests at the same time.
    PostgresCluster cluster(PostgresCluster::Start(), true);
    const std::string url = cluster.NewDatabase();
    RunningServer server(url);
    ASSERT_GT(server.port, 0) << server.process.Output();
    Submission before;
    before.pid = "before-restart";
    ASSERT_EQ(server.Status(before.Path()), 200);
    ASSERT_EQ(server.Status(pagePath), 200);

    PostgresCluster::Halt(cluster.Folder());
    EXPECT_EQ(server.Status(pagePath), 503);
    EXPECT_EQ(server.Status("/healthz"), 503);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    PostgresCluster::Resume(cluster.Folder());

    const double pageBack = server.SecondsUntilOk(pagePath, 5);
    EXPECT_GE(pageBack, 0) << "pages still fail 5 s after the restart:\n" << server.process.Output();
    std::printf("pages answered again %.2f s after PostgreSQL started\n", pageBack);
    // Every kind of request works again, on every pooled connection (the server holds four).
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(server.Status("/healthz"), 200);
        EXPECT_EQ(server.Status("/leaderboards/get-rank.php?score=1&name=&pid=&game=zuno"), 200);
        Submission after;
        after.pid = "after-restart-" + std::to_string(i);
        EXPECT_EQ(server.Status(after.Path()), 200);
    }
    httplib::Client client("127.0.0.1", server.port);
    const httplib::Result page = client.Get("/leaderboards/load-scores.php?amt=50&p=0&game=zuno");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("\"before-restart\""), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("\"after-restart-7\""), std::string::npos) << page->body;
}

TEST(DatabaseFaultTest, ALockedTableAnswers503QuicklyAndRecovers) {
    PostgresKind kind;
    RunningServer server(kind.url);
    ASSERT_GT(server.port, 0) << server.process.Output();
    ASSERT_EQ(server.Status("/healthz"), 200);

    Session locker(kind.url);
    locker.Execute("BEGIN");
    locker.Execute("LOCK TABLE scores, rank_counts IN ACCESS EXCLUSIVE MODE");
    // More requests at once than the server has database connections, while the lock lasts.
    std::vector<std::future<int>> pages;
    for (int i = 0; i < 8; ++i)
        pages.push_back(std::async(std::launch::async, [&] { return server.Status(pagePath); }));
    const auto asked = Clock::now();
    const int health = server.Status("/healthz");
    const double healthSeconds = std::chrono::duration<double>(Clock::now() - asked).count();
    EXPECT_EQ(health, 503) << "after " << healthSeconds << " s";
    std::printf("/healthz answered %d after %.3f s with the tables locked\n", health, healthSeconds);
    for (auto& page : pages) EXPECT_EQ(page.get(), 503);
    locker.Execute("COMMIT");

    EXPECT_EQ(server.Status("/healthz"), 200);
    EXPECT_EQ(server.Status(pagePath), 200);
}

// Another game process on the machine holds SQLite's write lock (mid-write): a submission that does
// not beat the player's best needs no write and answers at once; one that does waits its turn.
TEST(DatabaseFaultTest, SqliteWritesOnlyASubmissionThatImproves) {
    TempFolder folder;
    const std::string path = folder.Path() + "/scores.sqlite3";
    SqliteScoreStore store(path, 2);
    ASSERT_TRUE(store.Submit({"zuno", "p1", "Ann", 100, 1, "us"}));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(other, sqlite3_close);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    for (const std::int64_t score : {100, 99, 0}) {
        bool stored = true;
        EXPECT_NO_THROW(stored = store.Submit({"zuno", "p1", "Ann", score, 1, "us"})) << score;
        EXPECT_FALSE(stored) << score;
    }
    EXPECT_EQ(store.Rank("zuno", 100), 1); // reads go on too
    auto better = std::async(std::launch::async, [&] { return store.Submit({"zuno", "p1", "Ann", 150, 1, "us"}); });
    EXPECT_EQ(better.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(better.get());
    const auto page = store.LoadPage("zuno", 5, 0);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].entry.score, 150);
}

// Two game processes open one new database at once: while one still writes the new file's first
// page, in its first journal mode, SQLite refuses the other's switch to WAL at once rather than
// after its busy timeout. The second waits for the file instead, as it would for a lock, and keeps
// the game's own leaderboard.
TEST(DatabaseFaultTest, SqliteOpensWhileAnotherProcessWritesTheNewFile) {
    TempFolder folder;
    const std::string path = folder.Path() + "/scores.sqlite3";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(other, sqlite3_close);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; CREATE TABLE opened(x INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);

    auto opened = std::async(std::launch::async, [&] {
        SqliteScoreStore store(path, 2);
        return store.Submit({"zuno", "p1", "Ann", 100, 1, "us"});
    });
    EXPECT_EQ(opened.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    bool stored = false;
    ASSERT_NO_THROW(stored = opened.get());
    EXPECT_TRUE(stored);
    owner.reset();

    SqliteScoreStore again(path, 1);
    const auto page = again.LoadPage("zuno", 5, 0);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].entry.name, "Ann");
}

// Checkpoints run beside the requests, not in them: the write-ahead log must still be folded back
// into the database, or it would grow with every submission.
TEST(DatabaseFaultTest, SqliteWriteAheadLogStaysBounded) {
    TempFolder folder;
    const std::string path = folder.Path() + "/scores.sqlite3";
    {
        SqliteScoreStore store(path, 2);
        for (int i = 0; i < 3000; ++i) store.Submit({"zuno", "p" + std::to_string(i), "Ann", i, 1, "us"});
        // Past a few pages of new rows per submission, an unchecked log would pass 40 MB here.
        EXPECT_LT(std::filesystem::file_size(path + "-wal"), 16u << 20);
        EXPECT_EQ(store.Rank("zuno", 0), 3000);
    }
    SqliteScoreStore again(path, 1);
    EXPECT_EQ(again.Rank("zuno", 0), 3000);
}

TEST(DatabaseFaultTest, UrlSettingsAreTakenOutBeforeLibpq) {
    const auto settings = PostgresScoreStore::Settings::FromUrl(
        "postgresql://zuno@db/zuno?statement_timeout=900&host=/run/pg&lock_timeout=0&pool_wait=1500&connect_timeout=4");
    EXPECT_EQ(settings.conninfo, "postgresql://zuno@db/zuno?host=/run/pg&connect_timeout=4");
    EXPECT_EQ(settings.statementTimeoutMs, 900);
    EXPECT_EQ(settings.lockTimeoutMs, 0);
    EXPECT_EQ(settings.poolWaitMs, 1500);

    const auto defaults = PostgresScoreStore::Settings::FromUrl("postgresql://zuno@db/zuno?pool_wait=20");
    EXPECT_EQ(defaults.conninfo, "postgresql://zuno@db/zuno");
    EXPECT_EQ(defaults.statementTimeoutMs, PostgresScoreStore::Settings{}.statementTimeoutMs);

    for (const char* bad :
         {"postgresql://u:secret@db/z?pool_wait=0", "postgresql://u:secret@db/z?lock_timeout=-1",
          "postgresql://u:secret@db/z?statement_timeout=2s", "postgresql://u:secret@db/z?pool_wait"}) {
        try {
            PostgresScoreStore::Settings::FromUrl(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const StoreError& error) {
            EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
        }
    }
}

} // namespace
