/*
 * Reads a leaderboard twice, through the server's HTTP pages and straight from SQLite or
 * PostgreSQL, and compares the two with each other and with the ledger of what the load sent.
 * Check fetches the pages first, derives a map of player to score from them, and hands the rows or
 * the map to one checker after another. A mismatch does not throw: the checkers add lines to the
 * shared AuditReport, so one run can list many problems. A database that cannot be opened or
 * queried does throw.
 */
#include "BoardAudit.h"

#include "LoadClient.h"

#include <libpq-fe.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>

namespace zuno::server::load {

namespace {

constexpr int auditPageSize = 50;
// Both readers rely on this column order: the pid is column 0, the score column 1.
const char* const boardQuery = "SELECT pid, score FROM scores WHERE game = 'zuno'";

std::map<std::string, std::int64_t> ReadSqlite(const std::string& path) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Takes ownership before the result is checked, because SQLite usually hands back a handle
    // even when opening fails. That handle must still be closed, and the error message below is
    // read from it.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, sqlite3_close);
    sqlite3_stmt* statement = nullptr;
    if (opened != SQLITE_OK || sqlite3_prepare_v2(db, boardQuery, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot read " + path + ": " + sqlite3_errmsg(db));
    }
    // Declared after the owner so that it is destroyed first: sqlite3_close refuses a connection
    // that still has unfinalized statements.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> finalizer(statement, sqlite3_finalize);
    std::map<std::string, std::int64_t> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = sqlite3_column_int64(statement, 1);
    }
    return rows;
}

std::map<std::string, std::int64_t> ReadPostgres(const std::string& url) {
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(url.c_str()), PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), boardQuery), PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    std::map<std::string, std::int64_t> rows;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        // libpq delivers the values of a plain PQexec as text, so the score has to be parsed.
        rows[PQgetvalue(result.get(), r, 0)] = std::stoll(PQgetvalue(result.get(), r, 1));
    }
    return rows;
}

} // namespace

BoardAudit::BoardAudit(int port, std::string certificate, std::string databaseUrl)
    : port(port), certificate(std::move(certificate)), databaseUrl(std::move(databaseUrl)) {}

AuditReport BoardAudit::Check(const SubmissionLedger& ledger, int rankSamples) {
    AuditReport report;
    const std::vector<Row> rows = ReadPages(report);
    report.rows = rows.size();
    std::map<std::string, std::int64_t> board;
    // emplace keeps the first score of a pid that turns up twice; CheckOrder works on the rows
    // themselves and reports the repeat.
    for (const Row& row : rows) board.emplace(row.pid, row.score);
    CheckOrder(rows, report);
    // The database is read after the pages, so a score written between the two reads would show up
    // as a difference.
    CheckDatabase(board, ReadDatabase(), report);
    CheckLedger(board, ledger, report);
    CheckRanks(rows, rankSamples, report);
    return report;
}

std::vector<BoardAudit::Row> BoardAudit::ReadPages(AuditReport& report) {
    LoadClient client(port, certificate);
    std::vector<Row> rows;
    // Goes on until a page holds fewer than 50 rows. A board of 120 takes three pages (50, 50 and
    // 20); one of exactly 100 also takes three, the last of them empty.
    for (std::int64_t page = 0;; ++page) {
        const httplib::Result result = client.Get(LoadClient::PagePath(auditPageSize, page));
        if (!result || result->status != 200) {
            // The rows read so far are still returned and checked, so one failed page can bring
            // further lines about players who seem to be missing.
            report.problems.push_back("page " + std::to_string(page) + " did not load");
            return rows;
        }
        ++report.pages;
        const nlohmann::json scores = nlohmann::json::parse(result->body).at("scores");
        for (const auto& row : scores) {
            // The score arrives as a JSON string and is parsed here, while the position is a JSON
            // number.
            rows.push_back({row.at("pid").get<std::string>(), std::stoll(row.at("score").get<std::string>()),
                            row.at("position").get<std::int64_t>()});
        }
        if (scores.size() < auditPageSize) return rows;
    }
}

std::map<std::string, std::int64_t> BoardAudit::ReadDatabase() {
    // Dropping the seven characters of "sqlite:" leaves the file path; anything else goes to libpq
    // unchanged.
    return databaseUrl.starts_with("sqlite:") ? ReadSqlite(databaseUrl.substr(7)) : ReadPostgres(databaseUrl);
}

void BoardAudit::CheckOrder(const std::vector<Row>& rows, AuditReport& report) {
    std::set<std::string> seen;
    std::int64_t higher = 0; // rows with a strictly higher score than the current one
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const std::string where = "row " + std::to_string(i + 1) + " (" + row.pid + ")";
        if (!seen.insert(row.pid).second) report.problems.push_back(where + " appears twice in the pages");
        if (i > 0 && row.score > rows[i - 1].score) report.problems.push_back(where + " outscores the row before it");
        // Where the score changes, the i rows before this one are the higher ones on a sorted
        // board. Equal scores leave the count alone and so share a position: scores 90, 80, 80, 70
        // must have positions 1, 2, 2, 4.
        if (i > 0 && row.score != rows[i - 1].score) higher = static_cast<std::int64_t>(i);
        if (row.position != higher + 1) {
            report.problems.push_back(where + " has position " + std::to_string(row.position) + ", not " +
                                      std::to_string(higher + 1));
        }
    }
}

// Walks the database rows only. A player found on the pages alone shows up through the differing
// sizes or, if the sizes match, through the database player who must then be missing from the
// pages.
void BoardAudit::CheckDatabase(const std::map<std::string, std::int64_t>& board,
                               const std::map<std::string, std::int64_t>& database, AuditReport& report) {
    if (board.size() != database.size()) {
        report.problems.push_back("the pages hold " + std::to_string(board.size()) + " players, the database " +
                                  std::to_string(database.size()));
    }
    for (const auto& [pid, score] : database) {
        const auto found = board.find(pid);
        if (found == board.end()) {
            report.problems.push_back(pid + " is in the database but on no page");
        } else if (found->second != score) {
            report.problems.push_back(pid + " shows " + std::to_string(found->second) + " on the pages, " +
                                      std::to_string(score) + " in the database");
        }
    }
}

void BoardAudit::CheckLedger(const std::map<std::string, std::int64_t>& board, const SubmissionLedger& ledger,
                             AuditReport& report) {
    for (const auto& [pid, best] : ledger.BestAcknowledged()) {
        const auto found = board.find(pid);
        // A score above the acknowledged best is no loss, since a submission can be stored
        // although its answer never reached the client. The loop below still requires that such a
        // score was sent.
        if (found == board.end() || found->second < best) {
            ++report.lost;
            report.problems.push_back(pid + " was acknowledged at " + std::to_string(best) + " but the board has " +
                                      (found == board.end() ? "no row" : std::to_string(found->second)));
        }
    }
    for (const auto& [pid, score] : board) {
        // BoardSeed writes these players straight into the store, so the ledger has no record of
        // them.
        if (pid.starts_with("seed-")) continue;
        if (!ledger.WasSent(pid, score)) {
            report.problems.push_back(pid + " holds " + std::to_string(score) + ", a score never sent for it");
        }
    }
}

void BoardAudit::CheckRanks(const std::vector<Row>& rows, int samples, AuditReport& report) {
    std::vector<std::int64_t> scores; // ascending, for counting the higher ones
    for (const Row& row : rows) scores.push_back(row.score);
    std::sort(scores.begin(), scores.end());
    std::vector<std::int64_t> asked = {0, 1'000'000};
    // The highest score plus one beats the whole board, so its expected rank is 1.
    if (!scores.empty()) asked.insert(asked.end(), {scores.front(), scores.back(), scores.back() + 1});
    // The fixed seed makes repeated runs over the same rows ask for the same samples.
    std::mt19937_64 random(99);
    for (int i = 0; i < samples && !rows.empty(); ++i) asked.push_back(rows[random() % rows.size()].score);
    LoadClient client(port, certificate);
    for (const std::int64_t score : asked) {
        // upper_bound steps past equal scores, so ties get the same rank. With 70, 80, 80, 90 on
        // the board, 80 has one higher score and rank 2, and 70 has three and rank 4.
        const auto higher = scores.end() - std::upper_bound(scores.begin(), scores.end(), score);
        const std::string expected = std::to_string(higher + 1);
        const httplib::Result result = client.Get(LoadClient::RankPath(score));
        ++report.rankLookups;
        // The body is compared as text, so even an extra line break after the right number counts
        // as a problem.
        if (!result || result->status != 200 || result->body != expected) {
            report.problems.push_back("the rank of " + std::to_string(score) + " came back as '" +
                                      (result ? result->body : httplib::to_string(result.error())) + "', not " +
                                      expected);
        }
    }
}

} // namespace zuno::server::load
