#include "server/SqliteScoreStore.h"

#include "server/RankTree.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace zuno::server {

// A page whose first row (?4) lies past the end of the board is empty; the board's length is one small
// row of the rank counts (the coarsest level counts every row). It sets the limit, which SQLite
// works out before the scan: a limit of 0 ends the statement without stepping through the index up
// to the offset. (A condition in WHERE would be tested on every row skipped.)
const char* const SqliteScoreStore::PageStatement =
    "SELECT name, pid, score, level, locale FROM scores WHERE game = ?1 ORDER BY score DESC, seq "
    "LIMIT (SELECT CASE WHEN ?4 < COALESCE(SUM(n), 0) THEN ?2 ELSE 0 END FROM rank_counts "
    "WHERE game = ?1 AND level = 56) OFFSET ?3";

namespace {

const std::string schema = R"sql(
CREATE TABLE IF NOT EXISTS scores(
  game TEXT NOT NULL, pid TEXT NOT NULL, name TEXT NOT NULL,
  score INTEGER NOT NULL, level INTEGER NOT NULL, locale TEXT NOT NULL, seq INTEGER NOT NULL,
  PRIMARY KEY(game, pid));
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(game, score DESC, seq);
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT OR IGNORE INTO counters VALUES('seq', 0);
CREATE TABLE IF NOT EXISTS rank_counts(
  game TEXT NOT NULL, level INTEGER NOT NULL, prefix INTEGER NOT NULL, n INTEGER NOT NULL,
  PRIMARY KEY(game, level, prefix)) WITHOUT ROWID;
)sql" + RankTree::BackfillStatement() +
                           R"sql(
CREATE TABLE IF NOT EXISTS analytics_events(
  id INTEGER PRIMARY KEY, received_at_ms INTEGER NOT NULL, body TEXT NOT NULL);
)sql";

enum Statement {
    Begin,
    Commit,
    Rollback,
    OldScore,
    NextSeq,
    Upsert,
    Decrement,
    Increment,
    Page,
    InsertEvent,
    AllEvents,
    RankSum,
    BoardCount,
    StatementCount
};

const std::string rankSum = RankTree::SumQuery();
const std::string boardCount = RankTree::CountQuery();

const std::array<const char*, StatementCount> statementTexts = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SELECT score FROM scores WHERE game = ?1 AND pid = ?2",
    "UPDATE counters SET value = value + 1 WHERE name = 'seq' RETURNING value",
    "INSERT INTO scores(game, pid, name, score, level, locale, seq) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) "
    "ON CONFLICT(game, pid) DO UPDATE SET name = excluded.name, score = excluded.score, level = excluded.level, "
    "locale = excluded.locale, seq = excluded.seq WHERE excluded.score > scores.score",
    "UPDATE rank_counts SET n = n - 1 WHERE game = ?1 AND level = ?2 AND prefix = ?3",
    "INSERT INTO rank_counts(game, level, prefix, n) VALUES(?1, ?2, ?3, 1) "
    "ON CONFLICT(game, level, prefix) DO UPDATE SET n = n + 1",
    SqliteScoreStore::PageStatement,
    "INSERT INTO analytics_events(received_at_ms, body) VALUES(?1, ?2)",
    "SELECT received_at_ms, body FROM analytics_events ORDER BY id",
    rankSum.c_str(),
    boardCount.c_str(),
};

// SQLite's memory statistics take one mutex shared by every connection on each allocation, which
// many threads reading at once queue on. They can only be turned off before SQLite starts; if some
// other part of the process started it first, they stay on and nothing else changes.
bool QuietAllocations() {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
}

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// How long a connection waits for another process's lock: SQLite's busy timeout, and the same
// bound for switching the file to WAL, which SQLite tries only once.
constexpr int BusyTimeoutMs = 5000;

// The file at `path`, made when missing, on a handle of its own; a failure is a StoreError.
sqlite3* OpenDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("cannot open " + path + ": " + message);
    }
    return db;
}

// Puts the file in WAL mode (it stays so). While another game process is still writing a new file's
// first page in the old journal mode, SQLite answers the switch "database is locked" at once, not
// after its busy timeout; so this waits for that write, as long as for a lock.
void UseWriteAheadLog(sqlite3* db) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMs);
    for (;;) {
        std::string mode;
        const int result = sqlite3_exec(
            db, "PRAGMA journal_mode=WAL",
            [](void* out, int, char** values, char**) {
                if (values[0]) *static_cast<std::string*>(out) = values[0];
                return 0;
            },
            &mode, nullptr);
        if (result == SQLITE_OK && mode == "wal") return;
        const bool busy = (result & 0xff) == SQLITE_BUSY || (result & 0xff) == SQLITE_LOCKED ||
                          (result == SQLITE_OK && mode != "wal");
        if (!busy || std::chrono::steady_clock::now() >= end) {
            throw StoreError(result == SQLITE_OK ? "sqlite: the database stays in " + mode + " journal mode"
                                                 : "sqlite: " + std::string(sqlite3_errmsg(db)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

// One database handle with its statements prepared once.
// Checkpoints the WAL into the database file on a thread of its own. A checkpoint syncs the file
// to disk, which can take tens of milliseconds; done by the committing connection, as SQLite does
// by default, it would hold up that request and every writer queued behind it. Passive, so it
// never waits for a writer or holds one up.
class SqliteScoreStore::Checkpointer {
public:
    // WAL pages that start a checkpoint, as SQLite's own default.
    static constexpr int Pages = 1000;
    // Under writes without a pause the log is never all folded back between two commits, so SQLite
    // cannot start it again from the beginning; past this many pages the committing connection
    // checkpoints itself, as SQLite would, and the log starts again. It first waits for a checkpoint
    // already running on the thread: SQLite would refuse the second one at once, and on a slow disk
    // the log would keep growing for as long as that one syncs.
    static constexpr int InlinePages = 2 * Pages;

    explicit Checkpointer(const std::string& path) {
        static const bool quiet = QuietAllocations();
        static_cast<void>(quiet);
        // It may make the file; the first connection gives it the schema.
        db = OpenDatabase(path);
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        // A handle checkpoints only once it has seen the file in WAL mode; this also puts a new file in it.
        try {
            UseWriteAheadLog(db);
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
        thread = std::thread([this] { Run(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        sqlite3_close(db);
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Installed as each connection's WAL hook (which also turns SQLite's own checkpoints off there).
    static int Committed(void* self, sqlite3* committing, const char* name, int pages) {
        auto* checkpointer = static_cast<Checkpointer*>(self);
        if (pages >= InlinePages) {
            std::lock_guard running(checkpointer->checkpointing);
            sqlite3_wal_checkpoint_v2(committing, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (pages >= Pages) {
            {
                std::lock_guard lock(checkpointer->mutex);
                checkpointer->due = true;
            }
            checkpointer->wake.notify_one();
        }
        return SQLITE_OK;
    }

private:
    void Run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            wake.wait(lock, [this] { return due || stopping; });
            if (stopping) break;
            due = false;
            lock.unlock();
            {
                std::lock_guard running(checkpointing);
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
            lock.lock();
        }
    }

    sqlite3* db = nullptr;
    // Held while a checkpoint of this process runs, by the thread or by a committing connection.
    std::mutex checkpointing;
    std::mutex mutex;
    std::condition_variable wake;
    bool due = false;
    bool stopping = false;
    std::thread thread;
};

class SqliteScoreStore::Connection {
public:
    Connection(const std::string& path, Checkpointer& checkpointer) {
        db = OpenDatabase(path);
        // Waiting on another process's write lock beats failing the request.
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        try {
            UseWriteAheadLog(db);
            Execute("PRAGMA synchronous=NORMAL;");
            Execute(std::string("BEGIN IMMEDIATE;") + schema + "COMMIT;");
            sqlite3_wal_hook(db, &Checkpointer::Committed, &checkpointer);
            for (std::size_t i = 0; i < statements.size(); ++i) {
                if (sqlite3_prepare_v3(db, statementTexts[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i], nullptr) !=
                    SQLITE_OK) {
                    Fail("prepare");
                }
            }
        } catch (...) {
            Close();
            throw;
        }
    }

    ~Connection() { Close(); }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The statement, reset and with its bindings cleared, ready for new parameters.
    sqlite3_stmt* Use(Statement which) {
        sqlite3_stmt* statement = statements[which];
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return statement;
    }

    void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
        Check(sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
              "bind");
    }
    void BindInt(sqlite3_stmt* statement, int index, std::int64_t value) {
        Check(sqlite3_bind_int64(statement, index, value), "bind");
    }

    // Steps once; true while a row is ready.
    bool Step(sqlite3_stmt* statement) {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) Fail("step");
        return false;
    }

    void Run(Statement which) {
        sqlite3_stmt* statement = Use(which);
        while (Step(statement)) {}
        sqlite3_reset(statement);
    }

    int Changes() const { return sqlite3_changes(db); }

    // The player's stored best, read outside any transaction.
    std::optional<std::int64_t> BestScore(const std::string& game, const std::string& pid) {
        sqlite3_stmt* statement = Use(OldScore);
        BindText(statement, 1, game);
        BindText(statement, 2, pid);
        std::optional<std::int64_t> best;
        if (Step(statement)) best = sqlite3_column_int64(statement, 0);
        sqlite3_reset(statement); // ends the read
        return best;
    }

    // Runs work inside BEGIN IMMEDIATE ... COMMIT, rolling back if it throws.
    template <typename Work>
    auto Transaction(Work&& work) {
        Run(Begin);
        try {
            auto result = work();
            Run(Commit);
            return result;
        } catch (...) {
            sqlite3_reset(statements[Commit]);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

private:
    void Close() {
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    void Execute(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError("sqlite: " + message);
        }
    }
    void Check(int result, const char* what) {
        if (result != SQLITE_OK) Fail(what);
    }
    [[noreturn]] void Fail(const char* what) {
        throw StoreError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db));
    }

    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, StatementCount> statements{};
};

// Other game processes on the machine may hold the write lock for up to the busy timeout.
SqliteScoreStore::SqliteScoreStore(const std::string& path, int connections)
    : checkpointer(std::make_unique<Checkpointer>(path)), pool(std::chrono::milliseconds(2000)) {
    for (int i = 0; i < connections; ++i) pool.Add(std::make_unique<Connection>(path, *checkpointer));
}

SqliteScoreStore::~SqliteScoreStore() = default;

bool SqliteScoreStore::Submit(const ScoreEntry& entry) {
    // Most submissions do not beat the player's best. In WAL mode that read takes no lock, so those
    // never queue for the write lock; the transaction below reads the best again.
    const std::optional<std::int64_t> best =
        pool.With([&](Connection& c) { return c.BestScore(entry.game, entry.pid); });
    if (best && *best >= entry.score) return false;
    // One writer of this process at a time, in order, holding one pooled connection: the others
    // wait here rather than in SQLite's busy handler, whose sleeps grow to 100 ms, and leave the
    // other connections to the reads. Other processes still meet the busy timeout.
    std::lock_guard writing(writer);
    return pool.With([&](Connection& c) {
        return c.Transaction([&] {
            sqlite3_stmt* previous = c.Use(OldScore);
            c.BindText(previous, 1, entry.game);
            c.BindText(previous, 2, entry.pid);
            const bool hadRow = c.Step(previous);
            const std::int64_t old = hadRow ? sqlite3_column_int64(previous, 0) : 0;
            sqlite3_reset(previous);
            if (hadRow && old >= entry.score) return false;

            sqlite3_stmt* next = c.Use(NextSeq);
            if (!c.Step(next)) throw StoreError("sqlite: the submission counter is missing");
            const std::int64_t seq = sqlite3_column_int64(next, 0);
            while (c.Step(next)) {}
            sqlite3_stmt* upsert = c.Use(Upsert);
            c.BindText(upsert, 1, entry.game);
            c.BindText(upsert, 2, entry.pid);
            c.BindText(upsert, 3, entry.name);
            c.BindInt(upsert, 4, entry.score);
            c.BindInt(upsert, 5, entry.level);
            c.BindText(upsert, 6, entry.locale);
            c.BindInt(upsert, 7, seq);
            c.Step(upsert);
            for (const int level : RankTree::levels) {
                if (hadRow && (old >> level) == (entry.score >> level)) continue;
                const auto count = [&](Statement which, std::int64_t score) {
                    sqlite3_stmt* statement = c.Use(which);
                    c.BindText(statement, 1, entry.game);
                    c.BindInt(statement, 2, level);
                    c.BindInt(statement, 3, score >> level);
                    c.Step(statement);
                };
                if (hadRow) count(Decrement, old);
                count(Increment, entry.score);
            }
            return true;
        });
    });
}

std::vector<RankedScore> SqliteScoreStore::LoadPage(const std::string& game, int amount, std::int64_t page) {
    const std::int64_t offset = page * amount;
    std::vector<RankedScore> rows = pool.With([&](Connection& c) {
        std::vector<RankedScore> found;
        sqlite3_stmt* statement = c.Use(Page);
        c.BindText(statement, 1, game);
        c.BindInt(statement, 2, amount + (offset > 0 ? 1 : 0));
        c.BindInt(statement, 3, offset > 0 ? offset - 1 : 0);
        c.BindInt(statement, 4, offset);
        while (c.Step(statement)) {
            RankedScore row;
            row.entry = ScoreEntry{game,
                                   Text(statement, 1),
                                   Text(statement, 0),
                                   sqlite3_column_int64(statement, 2),
                                   sqlite3_column_int64(statement, 3),
                                   Text(statement, 4)};
            found.push_back(std::move(row));
        }
        return found;
    });
    return NumberPage(std::move(rows), offset, [&](std::int64_t score) { return Rank(game, score); });
}

std::int64_t SqliteScoreStore::Rank(const std::string& game, std::int64_t score) {
    return pool.With([&](Connection& c) {
        sqlite3_stmt* statement = c.Use(RankSum);
        c.BindText(statement, 1, game);
        int parameter = 2;
        for (const RankTree::Range& range : RankTree::RangesAbove(score)) {
            c.BindInt(statement, parameter++, range.low);
            c.BindInt(statement, parameter++, range.high);
        }
        const std::int64_t above = c.Step(statement) ? sqlite3_column_int64(statement, 0) : 0;
        sqlite3_reset(statement);
        return above + 1;
    });
}

std::int64_t SqliteScoreStore::Count(const std::string& game) {
    return pool.With([&](Connection& c) {
        sqlite3_stmt* statement = c.Use(BoardCount);
        c.BindText(statement, 1, game);
        const std::int64_t rows = c.Step(statement) ? sqlite3_column_int64(statement, 0) : 0;
        sqlite3_reset(statement);
        return rows;
    });
}

void SqliteScoreStore::StoreEvents(const std::vector<std::string>& lines, std::int64_t receivedAtMs) {
    std::lock_guard writing(writer);
    pool.With([&](Connection& c) {
        return c.Transaction([&] {
            for (const std::string& line : lines) {
                sqlite3_stmt* statement = c.Use(InsertEvent);
                c.BindInt(statement, 1, receivedAtMs);
                c.BindText(statement, 2, line);
                c.Step(statement);
            }
            return 0;
        });
    });
}

std::vector<StoredEvent> SqliteScoreStore::LoadEvents() {
    return pool.With([&](Connection& c) {
        std::vector<StoredEvent> events;
        sqlite3_stmt* statement = c.Use(AllEvents);
        while (c.Step(statement)) events.push_back({sqlite3_column_int64(statement, 0), Text(statement, 1)});
        return events;
    });
}

} // namespace zuno::server
