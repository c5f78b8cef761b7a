#pragma once
#include "server/ConnectionPool.h"
#include "server/ScoreStore.h"

#include <memory>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace zuno::server {

// Scores in one SQLite file in WAL mode, so that several game processes on one machine can share it.
// Checkpoints run on a thread of their own, off the requests' path.
// Commits use synchronous=NORMAL: an acknowledged submission survives the process being killed; only
// a power loss may take the last moments back.
class SqliteScoreStore : public ScoreStore {
public:
    // Opens or creates the file and its schema; throws StoreError when it cannot.
    explicit SqliteScoreStore(const std::string& path, int connections = 4);
    ~SqliteScoreStore() override;

    bool Submit(const ScoreEntry& entry) override;
    std::vector<RankedScore> LoadPage(const std::string& game, int amount, std::int64_t page) override;
    std::int64_t Rank(const std::string& game, std::int64_t score) override;
    std::int64_t Count(const std::string& game) override;
    void StoreEvents(const std::vector<std::string>& lines, std::int64_t receivedAtMs) override;
    std::vector<StoredEvent> LoadEvents() override;

    // The page query: ?1 game, ?2 rows, ?3 offset, ?4 the page's first row (0-based). Public for the
    // query plan test.
    static const char* const PageStatement;

    class Connection;
    class Checkpointer;

private:
    // Before the pool, so that it outlives the connections whose commits notify it.
    std::unique_ptr<Checkpointer> checkpointer;
    ConnectionPool<Connection> pool;
    std::mutex writer;
};

} // namespace zuno::server
