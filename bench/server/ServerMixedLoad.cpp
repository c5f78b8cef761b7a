// zuno-server-mixed: the zuno-server program under a mixed load, on SQLite and on PostgreSQL. Many
// HTTPS keep-alive clients on 127.0.0.1 send page loads, rank lookups and submissions at random,
// within a request budget and a time budget; once steadily, and once with the server killed with
// SIGKILL halfway and started again on the same database while the clients keep going. After each
// run the board is read back and checked: every acknowledged submission must be on it. Exits 1 when
// anything was lost or is inconsistent, 2 when it cannot run.
#include "BoardAudit.h"
#include "BoardSeed.h"
#include "MixedLoad.h"
#include "ServerInstance.h"
#include "server/SelfSignedCertificate.h"
#include "server/StoreFactory.h"
#include "serverkit/PostgresCluster.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

using namespace zuno::server;
using namespace zuno::server::load;
using Clock = std::chrono::steady_clock;

namespace {

// Defaults for a run without flags; ParseArguments overwrites them from the command line. The load
// member starts with the defaults of MixedLoadSettings, and rankSamples has no flag, so the audits
// of both scenarios use 300.
struct Settings {
    std::vector<std::string> storages = {"sqlite", "postgresql"};
    bool steady = true;
    bool sigkill = true;
    int rows = 20'000;
    int rankSamples = 300;
    MixedLoadSettings load;
};

// One summary line, then one row per request kind. The index k walks latencies, requestKindNames
// and errors together, so the three must list the kinds in the same order.
void PrintLoad(const char* scenario, MixedLoadResult& result) {
    std::printf("  %-8s %7zu answered in %5.2f s  %7.0f req/s  errors %d\n", scenario, result.Answered(),
                result.seconds, static_cast<double>(result.Answered()) / result.seconds, result.Errors());
    for (std::size_t k = 0; k < result.latencies.size(); ++k) {
        Latencies& l = result.latencies[k];
        std::printf("    %-7s %7zu  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms  errors %d\n", requestKindNames[k],
                    l.Count(), l.Quantile(0.5), l.Quantile(0.99), l.Max(), result.errors[k]);
    }
}

// Prints the audit; true when it found nothing wrong.
bool PrintAudit(const AuditReport& report, const SubmissionLedger& ledger, const char* lostLine) {
    std::printf("  board: %zu rows in %zu pages, %zu rank lookups; %zu submissions acknowledged so far\n", report.rows,
                report.pages, report.rankLookups, ledger.AcknowledgedCount());
    std::printf("  %s: %d\n", lostLine, report.lost);
    // At most ten problems are listed, so a badly broken board does not flood the output: with 25
    // of them, ten are printed and the next line says 15 more.
    const std::size_t shown = std::min<std::size_t>(report.problems.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) std::printf("  PROBLEM: %s\n", report.problems[i].c_str());
    if (report.problems.size() > shown) std::printf("  ... and %zu more\n", report.problems.size() - shown);
    return report.Sound();
}

// Runs the load without interruption and audits the board once it has ended. Nothing disturbs the
// server here, so a single failed request fails the scenario even when the audit is sound; Sigkill
// only prints its request errors.
bool Steady(ServerInstance& server, const std::string& certificate, const std::string& url, const Settings& s,
            SubmissionLedger& ledger) {
    MixedLoadResult result = MixedLoad(s.load, server.Port(), certificate, ledger).Run();
    PrintLoad("steady", result);
    const AuditReport report = BoardAudit(server.Port(), certificate, url).Check(ledger, s.rankSamples);
    bool sound = PrintAudit(report, ledger, "submissions lost");
    if (result.Errors() > 0) {
        std::printf("  PROBLEM: %d requests failed with the server up all along\n", result.Errors());
        sound = false;
    }
    return sound;
}

// Runs the load with a callback that kills and restarts the server. The load is given the port
// once, before the kill, so its clients reach the new process only if that one listens on the same
// port again.
bool Sigkill(ServerInstance& server, const std::string& certificate, const std::string& url, const Settings& s,
             SubmissionLedger& ledger) {
    int killCode = 0;
    bool restarted = false;
    double downSeconds = 0;
    std::size_t acknowledgedAtKill = 0;
    MixedLoadResult result = MixedLoad(s.load, server.Port(), certificate, ledger).Run([&] {
        // Counted before the signal, because the ledger already holds the steady run and the first
        // half of this one: 4,000 here and 9,000 after the load make acknowledgedAfter 5,000.
        acknowledgedAtKill = ledger.AcknowledgedCount();
        const auto killed = Clock::now();
        // The server must have ended before it is started again on the same database. downSeconds
        // spans both calls, so it covers the end of the old process as well as the start of the
        // new one.
        killCode = server.End(SIGKILL);
        restarted = server.Start();
        downSeconds = std::chrono::duration<double>(Clock::now() - killed).count();
    });
    PrintLoad("sigkill", result);
    const std::size_t acknowledgedAfter = ledger.AcknowledgedCount() - acknowledgedAtKill;
    std::printf("  killed (exit %d) and %s in %.2f s; %zu submissions acknowledged after the kill\n", killCode,
                restarted ? "listening again" : "NOT restarted", downSeconds, acknowledgedAfter);
    // The audit reads the board through the server's port, so without a running server the
    // scenario has to fail here.
    if (!restarted) {
        std::printf("  PROBLEM: the server did not start again:\n%s", server.Output().c_str());
        return false;
    }
    const AuditReport report = BoardAudit(server.Port(), certificate, url).Check(ledger, s.rankSamples);
    bool sound = PrintAudit(report, ledger, "submissions lost after SIGKILL");
    // With a mix of 50,50 no submissions are sent and none can be acknowledged after the kill, so
    // that check is left out; with 45,45 the sum is 90 and at least one is required.
    const bool submits = s.load.pagePercent + s.load.rankPercent < 100;
    // A process ended by a signal is reported as 128 plus the signal's number, 137 for SIGKILL.
    // Any other code means the server did not end by this kill.
    if (killCode != 128 + SIGKILL || (submits && acknowledgedAfter == 0)) {
        std::printf("  PROBLEM: the kill did not land mid-load or the clients did not get through after it\n");
        sound = false;
    }
    return sound;
}

// The SQLite file lies in the run's folder and disappears with it, while the PostgreSQL database
// is created in the shared cluster and has to be dropped by RunStorage.
std::string OpenDatabase(const std::string& storage, const std::filesystem::path& folder) {
    if (storage == "sqlite") return "sqlite:" + (folder / "mixed.sqlite3").string();
    return test::PostgresCluster::Shared().NewDatabase();
}

// One storage from an empty database: seeded, then each scenario with the same clients' ledger, so
// a kill must also keep what the steady run stored. True when every check passed.
bool RunStorage(const std::string& storage, const Settings& s) {
    // The process id and the storage name keep the folders of simultaneous runs and of the two
    // storages apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zuno-mixed-" + std::to_string(getpid()) + "-" + storage);
    std::filesystem::create_directories(folder);
    const std::string certificate = (folder / "load.pem").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server is started with it.
    std::ofstream(certificate) << SelfSignedCertificate::Generate();
    const std::string url = OpenDatabase(storage, folder);
    std::printf("%s, %d seeded rows, %d connections, %d%% pages / %d%% ranks / %d%% submissions, up to %d requests "
                "or %.0f s per run\n",
                storage == "sqlite" ? "SQLite" : "PostgreSQL", s.rows, s.load.connections, s.load.pagePercent,
                s.load.rankPercent, 100 - s.load.pagePercent - s.load.rankPercent, s.load.requests, s.load.seconds);
    BoardSeed::Fill(*StoreFactory::Open(url, 4), s.rows);
    BoardSeed::Vacuum(url);

    bool sound = true;
    ServerInstance server(certificate, url);
    if (!server.Start()) {
        std::printf("  PROBLEM: zuno-server did not start:\n%s", server.Output().c_str());
        sound = false;
    } else {
        SubmissionLedger ledger;
        // The scenario stands left of && so that it runs even when sound is already false; the
        // other way round, a failed steady run would skip the kill.
        if (s.steady) sound = Steady(server, certificate, url, s, ledger) && sound;
        if (s.sigkill) sound = Sigkill(server, certificate, url, s, ledger) && sound;
        // An orderly stop must give exit code 0. It also has to come before the database is
        // dropped, which PostgreSQL refuses by default while sessions are connected to it.
        const int stopCode = server.End(SIGTERM);
        if (stopCode != 0) {
            std::printf("  PROBLEM: SIGTERM ended the server with %d:\n%s", stopCode, server.Output().c_str());
            sound = false;
        }
    }
    if (storage != "sqlite") test::PostgresCluster::Shared().DropDatabase(url);
    std::filesystem::remove_all(folder);
    return sound;
}

// "--mix 45,45": the chances of a page load and of a rank lookup in percent; the rest are submissions.
bool ParseMix(const std::string& value, MixedLoadSettings& load) {
    int page = 0, rank = 0;
    // 70,40 is refused because it would leave -10 percent for submissions; 50,50 is accepted and
    // leaves none. The settings are written only after this check, so a refused value changes
    // nothing.
    if (std::sscanf(value.c_str(), "%d,%d", &page, &rank) != 2 || page < 0 || rank < 0 || page + rank > 100) {
        return false;
    }
    load.pagePercent = page;
    load.rankPercent = rank;
    return true;
}

// Flags come in pairs with their values, so argc is odd together with the program name: 3 for one
// flag. Numbers out of range are clamped, --rows 5000000 to 1,000,000, but text that stoi or stod
// cannot convert throws, which main answers with the usage text.
bool ParseArguments(int argc, char** argv, Settings& s) {
    if (argc % 2 == 0) return false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--storage" && (value == "sqlite" || value == "postgresql")) {
            s.storages = {value};
        } else if (flag == "--storage" && value == "both") {
            s.storages = {"sqlite", "postgresql"};
        } else if (flag == "--scenario" && (value == "steady" || value == "sigkill" || value == "both")) {
            // Each scenario is switched off only by the other one's name, so "both" leaves the two
            // on.
            s.steady = value != "sigkill";
            s.sigkill = value != "steady";
        } else if (flag == "--rows") {
            s.rows = std::clamp(std::stoi(value), 0, 1'000'000);
        } else if (flag == "--requests") {
            s.load.requests = std::clamp(std::stoi(value), 100, 1'000'000);
        } else if (flag == "--seconds") {
            s.load.seconds = std::clamp(std::stod(value), 1.0, 120.0);
        } else if (flag == "--connections") {
            // Past the server's 32 threads, kept-alive connections take turns for them.
            s.load.connections = std::clamp(std::stoi(value), 1, 64);
        } else if (flag != "--mix" || !ParseMix(value, s.load)) {
            // Reached by unknown flags, unknown storage or scenario names and a refused mix. A
            // valid mix has already been stored by ParseMix inside the condition, so it needs no
            // branch of its own.
            return false;
        }
    }
    return true;
}

const char* const usage =
    "usage: zuno-server-mixed [--storage sqlite|postgresql|both] [--scenario steady|sigkill|both] [--rows N]\n"
    "                         [--requests N] [--seconds T] [--connections N] [--mix PAGE,RANK]\n"
    "  --mix 45,45 (the default): percent of page loads and of rank lookups; the rest are submissions.\n"
    "  PostgreSQL runs in a throwaway cluster (the tests' one when ZUNO_TEST_PG_FILE names it).\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    Settings s;
    try {
        // Thrown so that refused arguments and failed number conversions end in the same handler.
        if (!ParseArguments(argc, argv, s)) throw std::invalid_argument("bad arguments");
    } catch (const std::exception&) {
        std::fputs(usage, stderr);
        return 2;
    }
    // A client writing to a server that was just killed must get an error, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    // Line buffering shows each line as soon as it is printed, even when stdout is a pipe or a
    // file.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    bool sound = true;
    try {
        // A failed check on one storage does not keep the next from running, but an exception ends
        // the loop with exit code 2.
        for (const std::string& storage : s.storages) sound = RunStorage(storage, s) && sound;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zuno-server-mixed: %s\n", error.what());
        return 2;
    }
    std::printf("%s\n", sound ? "all checks passed" : "CHECKS FAILED");
    return sound ? 0 : 1;
}
