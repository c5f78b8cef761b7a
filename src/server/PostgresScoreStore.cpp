#include "server/PostgresScoreStore.h"

#include "server/RankTree.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

namespace zuno::server {

// A page whose first row ($4) lies past the end of the board is empty; the board's length is one small
// row of the rank counts (the coarsest level counts every row), checked once before the index is
// walked, so such a page does not step through the index up to its offset.
const char* const PostgresScoreStore::PageStatement =
    "SELECT name, pid, score, level, locale FROM scores WHERE game = $1 AND $4::bigint < "
    "(SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE game = $1 AND level = 56) "
    "ORDER BY score DESC, seq LIMIT $2 OFFSET $3";

namespace {

const std::string schema = R"sql(
BEGIN;
SELECT pg_advisory_xact_lock(7262010);
CREATE SEQUENCE IF NOT EXISTS scores_seq;
CREATE TABLE IF NOT EXISTS scores(
  game TEXT NOT NULL, pid TEXT NOT NULL, name TEXT NOT NULL,
  score BIGINT NOT NULL, level BIGINT NOT NULL, locale TEXT NOT NULL,
  seq BIGINT NOT NULL DEFAULT nextval('scores_seq'),
  PRIMARY KEY(game, pid));
-- A page reads only this index: it skips the rows before it and takes its rows' columns from it,
-- with one plan for every page (no join whose best form depends on the page's size).
CREATE INDEX IF NOT EXISTS scores_page ON scores(game, score DESC, seq) INCLUDE (pid, name, level, locale);
-- The narrower index of earlier versions, which the page joined back to the table from.
DROP INDEX IF EXISTS scores_by_rank;
-- The count rides in the key's index so a rank sum reads only the index; frequent vacuuming keeps the
-- visibility map fresh for that on a table whose counts change with every submission.
CREATE TABLE IF NOT EXISTS rank_counts(
  game TEXT NOT NULL, level INT NOT NULL, prefix BIGINT NOT NULL, n BIGINT NOT NULL,
  PRIMARY KEY(game, level, prefix) INCLUDE (n))
  WITH (autovacuum_vacuum_scale_factor = 0, autovacuum_vacuum_threshold = 2000,
        autovacuum_vacuum_insert_scale_factor = 0, autovacuum_vacuum_insert_threshold = 2000);
)sql" + RankTree::BackfillStatement() +
                           R"sql(
CREATE TABLE IF NOT EXISTS analytics_events(
  id BIGSERIAL PRIMARY KEY, received_at_ms BIGINT NOT NULL, body TEXT NOT NULL);
-- One round trip per submission. The advisory lock serialises submissions of one player, so the old
-- score read here is the one replaced; counts are touched in (level, prefix) order, one order for
-- every transaction, so concurrent submissions cannot deadlock.
CREATE OR REPLACE FUNCTION zuno_submit(g TEXT, p TEXT, nm TEXT, sc BIGINT, lv BIGINT, lc TEXT)
RETURNS BOOLEAN LANGUAGE plpgsql AS $fn$
DECLARE
  old BIGINT;
  s INT;
BEGIN
  PERFORM pg_advisory_xact_lock(hashtextextended(g || ',' || p, 0));
  SELECT score INTO old FROM scores WHERE game = g AND pid = p;
  IF old IS NOT NULL AND old >= sc THEN
    RETURN FALSE;
  END IF;
  INSERT INTO scores(game, pid, name, score, level, locale) VALUES(g, p, nm, sc, lv, lc)
    ON CONFLICT(game, pid) DO UPDATE SET name = EXCLUDED.name, score = EXCLUDED.score,
      level = EXCLUDED.level, locale = EXCLUDED.locale, seq = EXCLUDED.seq;
  FOREACH s IN ARRAY ARRAY[56, 48, 40, 32, 24, 16, 8, 0] LOOP
    CONTINUE WHEN old IS NOT NULL AND (old >> s) = (sc >> s);
    IF old IS NOT NULL THEN
      UPDATE rank_counts SET n = n - 1 WHERE game = g AND level = s AND prefix = old >> s;
    END IF;
    INSERT INTO rank_counts(game, level, prefix, n) VALUES(g, s, sc >> s, 1)
      ON CONFLICT(game, level, prefix) DO UPDATE SET n = rank_counts.n + 1;
  END LOOP;
  RETURN TRUE;
END
$fn$;
-- The rank sum of RankTree: eight index range sums. Their plans are kept generic (the key's index is
-- the only sensible one), so a lookup does not pay for planning eight queries every time.
CREATE OR REPLACE FUNCTION zuno_rank(g TEXT, sc BIGINT) RETURNS BIGINT LANGUAGE plpgsql STABLE
SET plan_cache_mode = force_generic_plan AS $fn$
DECLARE
  total BIGINT := 0;
  part BIGINT;
  s INT;
  p BIGINT;
BEGIN
  FOREACH s IN ARRAY ARRAY[56, 48, 40, 32, 24, 16, 8, 0] LOOP
    p := sc >> s;
    CONTINUE WHEN (p | 255) = p;
    SELECT COALESCE(SUM(n), 0) INTO part FROM rank_counts
      WHERE game = g AND level = s AND prefix BETWEEN p + 1 AND (p | 255);
    total := total + part;
  END LOOP;
  RETURN total + 1;
END
$fn$;
COMMIT;
)sql";

struct Prepared {
    const char* name;
    const char* sql;
};

const std::string boardCount = RankTree::CountQuery('$');

const std::array<Prepared, 6> statements = {{
    {"submit", "SELECT zuno_submit($1, $2, $3, $4, $5, $6)"},
    {"page", PostgresScoreStore::PageStatement},
    {"rank", "SELECT zuno_rank($1, $2)"},
    {"count", boardCount.c_str()},
    {"insert_event", "INSERT INTO analytics_events(received_at_ms, body) VALUES($1, $2)"},
    {"all_events", "SELECT received_at_ms, body FROM analytics_events ORDER BY id"},
}};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A failure after which the same request may simply run again: the connection was lost (a database
// restart) and has been dropped, or the session forgot its prepared statements.
class Retryable : public StoreError {
public:
    using StoreError::StoreError;
};

// libpq's messages span lines; the server logs one line per event.
std::string Trim(std::string text) {
    for (char& c : text) c = c == '\n' || c == '\t' ? ' ' : c;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool ReadMilliseconds(const std::string& text, int& value) {
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return true;
}

} // namespace

PostgresScoreStore::Settings PostgresScoreStore::Settings::FromUrl(const std::string& url) {
    Settings settings;
    const std::size_t question = url.find('?');
    if (url.find("://") == std::string::npos || question == std::string::npos) {
        settings.conninfo = url;
        return settings;
    }
    std::string kept;
    std::size_t at = question + 1;
    while (at <= url.size()) {
        const std::size_t amp = std::min(url.find('&', at), url.size());
        const std::string pair = url.substr(at, amp - at);
        at = amp + 1;
        const std::size_t equals = pair.find('=');
        const std::string key = pair.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
        int* setting = key == "statement_timeout" ? &settings.statementTimeoutMs
                       : key == "lock_timeout"    ? &settings.lockTimeoutMs
                       : key == "pool_wait"       ? &settings.poolWaitMs
                                                  : nullptr;
        if (!setting) {
            if (!pair.empty()) kept += (kept.empty() ? "" : "&") + pair;
            continue;
        }
        // The URL itself may hold a password, so the error names only the setting.
        if (!ReadMilliseconds(value, *setting) || (setting == &settings.poolWaitMs && *setting == 0)) {
            throw StoreError("bad value for " + key + " in the database URL (milliseconds expected)");
        }
    }
    settings.conninfo = url.substr(0, question) + (kept.empty() ? "" : "?" + kept);
    return settings;
}

// One libpq connection with its session settings and the statements prepared on it. A connection
// the database dropped (a restart, a network fault) is opened again on its next use, and the
// statements are prepared again with it.
class PostgresScoreStore::Connection {
public:
    Connection(const Settings& settings, bool makeSchema) : settings(settings) { Open(makeSchema); }
    ~Connection() { PQfinish(conn); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection again if it was lost. A failed attempt is not repeated for a moment,
    // so a database that is down costs each request one quick refusal, not a connect each.
    void EnsureOpen() {
        if (conn && PQstatus(conn) == CONNECTION_OK) return;
        const auto now = std::chrono::steady_clock::now();
        if (now < nextAttempt) throw StoreError("postgresql: " + lastFailure);
        PQfinish(conn);
        conn = nullptr;
        try {
            Open(false);
        } catch (const StoreError& error) {
            lastFailure = error.what();
            nextAttempt = now + std::chrono::milliseconds(200);
            throw;
        }
    }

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
    void Open(bool makeSchema) {
        // A default connect_timeout ahead of the URL, so that one the URL names wins.
        const std::string timeout = std::to_string(settings.connectTimeoutSeconds);
        const char* keywords[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {timeout.c_str(), settings.conninfo.c_str(), nullptr};
        conn = PQconnectdbParams(keywords, values, 1);
        if (!conn || PQstatus(conn) != CONNECTION_OK) {
            const std::string message = conn ? PQerrorMessage(conn) : "out of memory";
            PQfinish(conn);
            conn = nullptr;
            throw StoreError("cannot connect to PostgreSQL: " + Trim(message));
        }
        try {
            Command("SET client_min_messages = warning");
            // Bounds on each statement and on each lock wait: a locked table or a stuck query gives
            // a quick 503 instead of holding the connection and the request indefinitely.
            Command(("SET statement_timeout = " + std::to_string(settings.statementTimeoutMs)).c_str());
            Command(("SET lock_timeout = " + std::to_string(settings.lockTimeoutMs)).c_str());
            // Every statement here is a keyed index walk whatever its values, so each is planned
            // once, when prepared, instead of again on every call.
            Command("SET plan_cache_mode = force_generic_plan");
            if (makeSchema) ExecuteScript(schema.c_str());
            for (const Prepared& p : statements) {
                Check(Result(PQprepare(conn, p.name, p.sql, 0, nullptr), PQclear), PGRES_COMMAND_OK);
            }
        } catch (...) {
            PQfinish(conn);
            conn = nullptr;
            throw;
        }
    }

    void ExecuteScript(const char* sql) {
        Result result(PQexec(conn, sql), PQclear);
        if (!result || PQresultStatus(result.get()) == PGRES_FATAL_ERROR) Check(result, PGRES_COMMAND_OK);
    }

    void Check(const Result& result, ExecStatusType expected) {
        if (result && PQresultStatus(result.get()) == expected) return;
        const std::string message = "postgresql: " + Trim(PQerrorMessage(conn));
        // A lost connection is opened again on the next use; the request may run again on it.
        if (PQstatus(conn) == CONNECTION_BAD) throw Retryable(message);
        // A session that lost its statements (a pooler in between, DISCARD ALL) gets them back.
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        if (state && std::string_view(state) == "26000") {
            for (const Prepared& p : statements) Result(PQprepare(conn, p.name, p.sql, 0, nullptr), PQclear);
            throw Retryable(message);
        }
        throw StoreError(message);
    }

    Settings settings;
    PGconn* conn = nullptr;
    std::chrono::steady_clock::time_point nextAttempt;
    std::string lastFailure;
};

PostgresScoreStore::PostgresScoreStore(const std::string& url, int connections)
    : PostgresScoreStore(Settings::FromUrl(url), connections) {}

PostgresScoreStore::PostgresScoreStore(const Settings& settings, int connections)
    : pool(std::chrono::milliseconds(settings.poolWaitMs)) {
    for (int i = 0; i < connections; ++i) pool.Add(std::make_unique<Connection>(settings, true));
}

PostgresScoreStore::~PostgresScoreStore() = default;

// Single statements that may run twice with the same outcome (a submission keeps the best score)
// run once more when the first try met a lost connection: the first request after a database
// restart then succeeds instead of failing on the connection the restart closed.
template <typename Work>
auto PostgresScoreStore::Retrying(Work&& work) {
    return pool.With([&](Connection& c) {
        for (int attempt = 0;; ++attempt) {
            c.EnsureOpen();
            try {
                return work(c);
            } catch (const Retryable&) {
                if (attempt > 0) throw;
            }
        }
    });
}

bool PostgresScoreStore::Submit(const ScoreEntry& entry) {
    return Retrying([&](Connection& c) {
        const Result result = c.Run(
            "submit",
            {entry.game, entry.pid, entry.name, std::to_string(entry.score), std::to_string(entry.level), entry.locale},
            PGRES_TUPLES_OK);
        return std::string_view(PQgetvalue(result.get(), 0, 0)) == "t";
    });
}

std::vector<RankedScore> PostgresScoreStore::LoadPage(const std::string& game, int amount, std::int64_t page) {
    const std::int64_t offset = page * amount;
    std::vector<RankedScore> rows = Retrying([&](Connection& c) {
        const Result result = c.Run("page",
                                    {game, std::to_string(amount + (offset > 0 ? 1 : 0)),
                                     std::to_string(offset > 0 ? offset - 1 : 0), std::to_string(offset)},
                                    PGRES_TUPLES_OK);
        std::vector<RankedScore> found;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            const auto text = [&](int column) { return std::string(PQgetvalue(result.get(), r, column)); };
            RankedScore row;
            row.entry = ScoreEntry{game, text(1), text(0), std::stoll(text(2)), std::stoll(text(3)), text(4)};
            found.push_back(std::move(row));
        }
        return found;
    });
    return NumberPage(std::move(rows), offset, [&](std::int64_t score) { return Rank(game, score); });
}

std::int64_t PostgresScoreStore::Rank(const std::string& game, std::int64_t score) {
    return Retrying([&](Connection& c) {
        const Result result = c.Run("rank", {game, std::to_string(score)}, PGRES_TUPLES_OK);
        return std::stoll(PQgetvalue(result.get(), 0, 0));
    });
}

std::int64_t PostgresScoreStore::Count(const std::string& game) {
    return Retrying([&](Connection& c) {
        const Result result = c.Run("count", {game}, PGRES_TUPLES_OK);
        return std::stoll(PQgetvalue(result.get(), 0, 0));
    });
}

void PostgresScoreStore::StoreEvents(const std::vector<std::string>& lines, std::int64_t receivedAtMs) {
    // A batch is not run twice: a commit whose answer was lost may have stored it already.
    pool.With([&](Connection& c) {
        c.EnsureOpen();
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
    return Retrying([&](Connection& c) {
        const Result result = c.Run("all_events", {}, PGRES_TUPLES_OK);
        std::vector<StoredEvent> events;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            events.push_back({std::stoll(PQgetvalue(result.get(), r, 0)), PQgetvalue(result.get(), r, 1)});
        }
        return events;
    });
}

} // namespace zuno::server
