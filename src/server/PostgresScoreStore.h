#pragma once
#include "server/ConnectionPool.h"
#include "server/ScoreStore.h"

#include <string>

namespace zuno::server {

// Scores in PostgreSQL through libpq, for several server processes sharing one database. The schema is
// made on first start under an advisory lock, so processes starting together do not race. A connection
// the database closed (a restart) is opened again on its next use, with its statements prepared again.
class PostgresScoreStore : public ScoreStore {
public:
    // How long the store waits, each a setting with a safe default. In a postgresql:// URL they are
    // query parameters beside libpq's own: connect_timeout (seconds, libpq's), statement_timeout,
    // lock_timeout and pool_wait (milliseconds, taken out before the URL reaches libpq).
    struct Settings {
        std::string conninfo;
        int connectTimeoutSeconds = 2;
        // Far above any leaderboard query (a few milliseconds), far below a client's patience.
        int statementTimeoutMs = 2000;
        // A submission waits for others on the shared rank counts for well under this.
        int lockTimeoutMs = 300;
        // For a free pooled connection, before answering 503.
        int poolWaitMs = 500;

        // Throws StoreError for a setting that is not a number of milliseconds.
        static Settings FromUrl(const std::string& url);
    };

    // Connects (a postgresql:// URL or a libpq key=value string) and makes the schema; throws StoreError.
    explicit PostgresScoreStore(const std::string& url, int connections = 4);
    PostgresScoreStore(const Settings& settings, int connections);
    ~PostgresScoreStore() override;

    bool Submit(const ScoreEntry& entry) override;
    std::vector<RankedScore> LoadPage(const std::string& game, int amount, std::int64_t page) override;
    std::int64_t Rank(const std::string& game, std::int64_t score) override;
    std::int64_t Count(const std::string& game) override;
    void StoreEvents(const std::vector<std::string>& lines, std::int64_t receivedAtMs) override;
    std::vector<StoredEvent> LoadEvents() override;

    // The page query: $1 game, $2 rows, $3 offset, $4 the page's first row (0-based). Public for the
    // query plan test.
    static const char* const PageStatement;

    class Connection;

private:
    template <typename Work>
    auto Retrying(Work&& work);

    ConnectionPool<Connection> pool;
};

} // namespace zuno::server
