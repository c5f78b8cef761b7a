#include "server/PostgresScoreStore.h"

#include <libpq-fe.h>

#include <array>
#include <memory>

namespace zuno::server {

namespace {

constexpr const char* schema = R"sql(
BEGIN;
SELECT pg_advisory_xact_lock(7262010);
CREATE SEQUENCE IF NOT EXISTS scores_seq;
CREATE TABLE IF NOT EXISTS scores(
  game TEXT NOT NULL, pid TEXT NOT NULL, name TEXT NOT NULL,
  score BIGINT NOT NULL, level BIGINT NOT NULL, locale TEXT NOT NULL,
  seq BIGINT NOT NULL DEFAULT nextval('scores_seq'),
  PRIMARY KEY(game, pid));
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(game, score DESC, seq);
CREATE TABLE IF NOT EXISTS analytics_events(
  id BIGSERIAL PRIMARY KEY, received_at_ms BIGINT NOT NULL, body TEXT NOT NULL);
COMMIT;
)sql";

struct Prepared {
    const char* name;
    const char* sql;
};

constexpr std::array<Prepared, 5> statements = {{
    {"upsert", "INSERT INTO scores(game, pid, name, score, level, locale) VALUES($1, $2, $3, $4, $5, $6) "
               "ON CONFLICT(game, pid) DO UPDATE SET name = EXCLUDED.name, score = EXCLUDED.score, "
               "level = EXCLUDED.level, locale = EXCLUDED.locale, seq = EXCLUDED.seq "
               "WHERE EXCLUDED.score > scores.score"},
    {"page", "SELECT name, pid, score, level, locale FROM scores WHERE game = $1 "
             "ORDER BY score DESC, seq LIMIT $2 OFFSET $3"},
    {"count_above", "SELECT count(*) FROM scores WHERE game = $1 AND score > $2"},
    {"insert_event", "INSERT INTO analytics_events(received_at_ms, body) VALUES($1, $2)"},
    {"all_events", "SELECT received_at_ms, body FROM analytics_events ORDER BY id"},
}};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

} // namespace

// One libpq connection with the statements prepared on it.
class PostgresScoreStore::Connection {
public:
    explicit Connection(const std::string& url) : conn(PQconnectdb(url.c_str())) {
        if (!conn || PQstatus(conn) != CONNECTION_OK) {
            const std::string message = conn ? PQerrorMessage(conn) : "out of memory";
            PQfinish(conn);
            throw StoreError("cannot connect to PostgreSQL: " + Trim(message));
        }
        try {
            Command("SET client_min_messages = warning");
            ExecuteScript(schema);
            for (const Prepared& p : statements) {
                Check(Result(PQprepare(conn, p.name, p.sql, 0, nullptr), PQclear), PGRES_COMMAND_OK);
            }
        } catch (...) {
            PQfinish(conn);
            throw;
        }
    }
    ~Connection() { PQfinish(conn); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs a prepared statement with text parameters and checks that it answered as expected.
    Result Run(const char* name, const std::vector<std::string>& params, ExecStatusType expected) {
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        Result result(PQexecPrepared(conn, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0),
                      PQclear);
        Check(result, expected);
        return result;
    }

    void Command(const char* sql) { Check(Result(PQexec(conn, sql), PQclear), PGRES_COMMAND_OK); }

private:
    void ExecuteScript(const char* sql) {
        Result result(PQexec(conn, sql), PQclear);
        if (!result || PQresultStatus(result.get()) == PGRES_FATAL_ERROR) Check(result, PGRES_COMMAND_OK);
    }

    void Check(const Result& result, ExecStatusType expected) {
        if (result && PQresultStatus(result.get()) == expected) return;
        // A broken connection is reset so that the next request through this slot can succeed.
        const std::string message = Trim(PQerrorMessage(conn));
        if (PQstatus(conn) == CONNECTION_BAD) PQreset(conn);
        throw StoreError("postgresql: " + message);
    }

    // libpq's messages span lines; the server logs one line per event.
    static std::string Trim(std::string text) {
        for (char& c : text) c = c == '\n' || c == '\t' ? ' ' : c;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    PGconn* conn;
};

PostgresScoreStore::PostgresScoreStore(const std::string& url, int connections) {
    for (int i = 0; i < connections; ++i) pool.Add(std::make_unique<Connection>(url));
}

PostgresScoreStore::~PostgresScoreStore() = default;

bool PostgresScoreStore::Submit(const ScoreEntry& entry) {
    return pool.With([&](Connection& c) {
        const Result result = c.Run(
            "upsert",
            {entry.game, entry.pid, entry.name, std::to_string(entry.score), std::to_string(entry.level), entry.locale},
            PGRES_COMMAND_OK);
        return std::string_view(PQcmdTuples(result.get())) == "1";
    });
}

std::vector<RankedScore> PostgresScoreStore::LoadPage(const std::string& game, int amount, std::int64_t page) {
    const std::int64_t offset = page * amount;
    std::vector<RankedScore> rows = pool.With([&](Connection& c) {
        const Result result = c.Run("page", {game, std::to_string(amount), std::to_string(offset)}, PGRES_TUPLES_OK);
        std::vector<RankedScore> found;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            const auto text = [&](int column) { return std::string(PQgetvalue(result.get(), r, column)); };
            RankedScore row;
            row.entry = ScoreEntry{game, text(1), text(0), std::stoll(text(2)), std::stoll(text(3)), text(4)};
            found.push_back(std::move(row));
        }
        return found;
    });
    if (rows.empty()) return rows;
    NumberRows(rows, offset, offset == 0 ? 1 : Rank(game, rows.front().entry.score));
    return rows;
}

std::int64_t PostgresScoreStore::Rank(const std::string& game, std::int64_t score) {
    return pool.With([&](Connection& c) {
        const Result result = c.Run("count_above", {game, std::to_string(score)}, PGRES_TUPLES_OK);
        return std::stoll(PQgetvalue(result.get(), 0, 0)) + 1;
    });
}

void PostgresScoreStore::StoreEvents(const std::vector<std::string>& lines, std::int64_t receivedAtMs) {
    pool.With([&](Connection& c) {
        c.Command("BEGIN");
        try {
            for (const std::string& line : lines) {
                c.Run("insert_event", {std::to_string(receivedAtMs), line}, PGRES_COMMAND_OK);
            }
            c.Command("COMMIT");
        } catch (const StoreError&) {
            try {
                c.Command("ROLLBACK");
            } catch (const StoreError&) {}
            throw;
        }
        return 0;
    });
}

std::vector<StoredEvent> PostgresScoreStore::LoadEvents() {
    return pool.With([&](Connection& c) {
        const Result result = c.Run("all_events", {}, PGRES_TUPLES_OK);
        std::vector<StoredEvent> events;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            events.push_back({std::stoll(PQgetvalue(result.get(), r, 0)), PQgetvalue(result.get(), r, 1)});
        }
        return events;
    });
}

} // namespace zuno::server
