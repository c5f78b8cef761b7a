#pragma once
#include "SubmissionLedger.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zuno::server::load {

struct AuditReport {
    std::size_t rows = 0;
    std::size_t pages = 0;
    std::size_t rankLookups = 0;
    // Players whose acknowledged best is missing from the board or stored lower.
    int lost = 0;
    // Everything else that is wrong, one line each.
    std::vector<std::string> problems;

    bool Sound() const { return lost == 0 && problems.empty(); }
};

// Reads the whole board back through the server's pages and straight from its database while no
// load runs, and checks it: pages sorted best first, contiguous, with positions that count the
// higher scores; the same rows as the database; every acknowledged best present with at least that
// score and no score the load never sent; rank lookups that match the board.
class BoardAudit {
public:
    BoardAudit(int port, std::string certificate, std::string databaseUrl);

    AuditReport Check(const SubmissionLedger& ledger, int rankSamples);

private:
    struct Row {
        std::string pid;
        std::int64_t score = 0;
        std::int64_t position = 0;
    };

    std::vector<Row> ReadPages(AuditReport& report);
    std::map<std::string, std::int64_t> ReadDatabase();
    static void CheckOrder(const std::vector<Row>& rows, AuditReport& report);
    static void CheckDatabase(const std::map<std::string, std::int64_t>& board,
                              const std::map<std::string, std::int64_t>& database, AuditReport& report);
    static void CheckLedger(const std::map<std::string, std::int64_t>& board, const SubmissionLedger& ledger,
                            AuditReport& report);
    void CheckRanks(const std::vector<Row>& rows, int samples, AuditReport& report);

    int port;
    std::string certificate;
    std::string databaseUrl;
};

} // namespace zuno::server::load
