#pragma once
#include "server/ConnectionPool.h"
#include "server/ScoreStore.h"

#include <string>

namespace zuno::server {

// Scores in PostgreSQL through libpq, for several server processes sharing one database. The schema is
// made on first start under an advisory lock, so processes starting together do not race.
class PostgresScoreStore : public ScoreStore {
public:
    // Connects (a postgresql:// URL or a libpq key=value string) and makes the schema; throws StoreError.
    explicit PostgresScoreStore(const std::string& url, int connections = 4);
    ~PostgresScoreStore() override;

    bool Submit(const ScoreEntry& entry) override;
    std::vector<RankedScore> LoadPage(const std::string& game, int amount, std::int64_t page) override;
    std::int64_t Rank(const std::string& game, std::int64_t score) override;
    void StoreEvents(const std::vector<std::string>& lines, std::int64_t receivedAtMs) override;
    std::vector<StoredEvent> LoadEvents() override;

    class Connection;

private:
    ConnectionPool<Connection> pool;
};

} // namespace zuno::server
