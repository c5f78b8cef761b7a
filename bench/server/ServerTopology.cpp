// zuno-server-topology: the deployment the server's README describes, on one machine. nginx
// terminates TLS and balances over three `zuno-server --plain-http --trusted-proxy` processes on
// one PostgreSQL (a throwaway cluster of its own). Many HTTPS keep-alive clients send page loads,
// rank lookups and submissions through nginx within a request and a time budget; halfway, one
// process is killed with SIGKILL and PostgreSQL is stopped and started again, then the killed
// process is started again. Afterwards the board is read back through nginx and from the database:
// every acknowledged submission must be there with at least its score, positions and ranks must
// count the higher scores, and requests may have failed only while PostgreSQL was down. Exits 1
// when a check fails, 2 when it cannot run. Every address is 127.0.0.1.
#include "BoardAudit.h"
#include "BoardSeed.h"
#include "MixedLoad.h"
#include "NginxBalancer.h"
#include "server/SelfSignedCertificate.h"
#include "server/StoreFactory.h"
#include "serverkit/PostgresCluster.h"
#include "serverkit/ServerProcess.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

using namespace zuno::server;
using namespace zuno::server::load;
using Clock = std::chrono::steady_clock;

namespace {

struct Settings {
    int rows = 20'000;
    int rankSamples = 300;
    double downSeconds = 3;
    // Past the restart, a process's pooled connections come back on their next use and nginx
    // tries a process it left out again after its fail_timeout; this long is allowed for both.
    double recoverySeconds = 1.5;
    std::string nginx = "/usr/sbin/nginx";
    MixedLoadSettings load;
};

// One zuno-server behind nginx: plain HTTP on loopback, trusting nginx's X-Forwarded-For.
class Backend {
public:
    explicit Backend(std::string databaseUrl) : url(std::move(databaseUrl)) {}

    bool Start() {
        process = std::make_unique<test::ServerProcess>(std::vector<std::string>{
            "--plain-http", "--listen", "127.0.0.1:" + std::to_string(port), "--database", url, "--trusted-proxy",
            "127.0.0.1", "--submit-rate", "0", "--default-locale", "us", "--quiet"});
        const int listening = process->WaitForPort();
        if (listening == 0) return false;
        port = listening;
        return true;
    }
    int Kill() {
        process->Signal(SIGKILL);
        return process->Wait();
    }
    int Stop() {
        process->Signal(SIGTERM);
        return process->Wait();
    }
    int Port() const { return port; }
    std::string Output() const { return process ? process->Output() : std::string(); }

private:
    std::string url;
    std::unique_ptr<test::ServerProcess> process;
    int port = 0;
};

double Since(Clock::time_point start, Clock::time_point t) { return std::chrono::duration<double>(t - start).count(); }

void PrintLoad(MixedLoadResult& result) {
    std::printf("  load: %zu answered in %.2f s, %.0f req/s, %d failed\n", result.Answered(), result.seconds,
                static_cast<double>(result.Answered()) / result.seconds, result.Errors());
    for (std::size_t k = 0; k < result.latencies.size(); ++k) {
        Latencies& l = result.latencies[k];
        std::printf("    %-7s %7zu  p50 %7.2f ms  p99 %7.2f ms  max %8.2f ms  failed %d\n", requestKindNames[k],
                    l.Count(), l.Quantile(0.5), l.Quantile(0.99), l.Max(), result.errors[k]);
    }
}

struct Timeline {
    int killCode = 0;
    bool restarted = false;
    double killedAt = 0, haltAt = 0, resumedAt = 0;
    std::size_t acknowledgedAtRestart = 0;
    std::string failure;
};

bool Run(const Settings& s, const std::string& folder) {
    const std::string nginxFolder = folder + "/nginx";
    std::filesystem::create_directories(nginxFolder);
    // nginx may run as another user, which must reach its own folder inside this one.
    std::filesystem::permissions(folder, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    const std::string certificate = nginxFolder + "/tls.pem";
    std::ofstream(certificate) << SelfSignedCertificate::Generate();

    test::PostgresCluster cluster(test::PostgresCluster::Start(), true);
    const std::string url = cluster.NewDatabase();
    BoardSeed::Fill(*StoreFactory::Open(url, 4), s.rows);
    BoardSeed::Vacuum(url);

    std::vector<std::unique_ptr<Backend>> backends;
    std::vector<std::string> upstreams;
    for (int i = 0; i < 3; ++i) {
        backends.push_back(std::make_unique<Backend>(url));
        if (!backends.back()->Start()) {
            std::printf("  PROBLEM: zuno-server did not start:\n%s", backends.back()->Output().c_str());
            return false;
        }
        upstreams.push_back("127.0.0.1:" + std::to_string(backends.back()->Port()));
    }
    NginxBalancer nginx(s.nginx, nginxFolder, certificate, upstreams);
    std::printf("nginx on 127.0.0.1:%d (TLS) over zuno-server on %s, %s, %s; PostgreSQL with %d seeded rows\n",
                nginx.Port(), upstreams[0].c_str(), upstreams[1].c_str(), upstreams[2].c_str(), s.rows);
    std::printf("  %d connections, %d%% pages / %d%% ranks / %d%% submissions, up to %d requests or %.0f s\n",
                s.load.connections, s.load.pagePercent, s.load.rankPercent,
                100 - s.load.pagePercent - s.load.rankPercent, s.load.requests, s.load.seconds);

    SubmissionLedger ledger;
    Timeline timeline;
    const auto start = Clock::now();
    MixedLoadResult result = MixedLoad(s.load, nginx.Port(), certificate, ledger).Run([&] {
        timeline.killedAt = Since(start, Clock::now());
        timeline.killCode = backends[1]->Kill();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        try {
            timeline.haltAt = Since(start, Clock::now());
            test::PostgresCluster::Halt(cluster.Folder());
            std::this_thread::sleep_for(std::chrono::duration<double>(s.downSeconds));
            test::PostgresCluster::Resume(cluster.Folder());
            timeline.resumedAt = Since(start, Clock::now());
        } catch (const std::exception& error) {
            timeline.failure = error.what();
        }
        timeline.acknowledgedAtRestart = ledger.AcknowledgedCount();
        timeline.restarted = backends[1]->Start();
    });
    PrintLoad(result);
    bool sound = true;
    std::printf("  zuno-server on %s killed at %.2f s (exit %d) and %s; PostgreSQL down from %.2f s to %.2f s\n",
                upstreams[1].c_str(), timeline.killedAt, timeline.killCode,
                timeline.restarted ? "started again" : "NOT started again", timeline.haltAt, timeline.resumedAt);
    if (!timeline.failure.empty() || !timeline.restarted || timeline.killCode != 128 + SIGKILL) {
        std::printf("  PROBLEM: the faults did not happen as planned: %s\n%s", timeline.failure.c_str(),
                    backends[1]->Output().c_str());
        sound = false;
    }
    if (ledger.AcknowledgedCount() == timeline.acknowledgedAtRestart) {
        std::printf("  PROBLEM: no submission was acknowledged after the restart\n");
        sound = false;
    }

    // Requests may fail while PostgreSQL is down and while the processes find it back, not else;
    // the killed process's requests go to the others, except one whose answer was on its way (nginx
    // passes a header on before the body, and cannot send that request elsewhere any more).
    const double allowedFrom = timeline.haltAt, allowedTo = timeline.resumedAt + s.recoverySeconds;
    int outside = 0, inFlightAtKill = 0;
    double firstFailure = 0, lastFailure = 0;
    for (const auto& f : result.failures) {
        const bool atKill = f.sent <= timeline.killedAt + 0.05 && f.failed <= timeline.killedAt + s.recoverySeconds;
        if (atKill && f.sent < allowedFrom) {
            ++inFlightAtKill;
        } else if (f.sent < allowedFrom || f.failed > allowedTo) {
            if (++outside <= 5) {
                std::printf("  failed outside the restart: %s sent at %.3f s, failed at %.3f s: %d %s\n",
                            requestKindNames[static_cast<std::size_t>(f.kind)], f.sent, f.failed, f.status,
                            f.body.c_str());
            }
        }
        if (firstFailure == 0 || f.sent < firstFailure) firstFailure = f.sent;
        lastFailure = std::max(lastFailure, f.failed);
    }
    if (inFlightAtKill > 0) std::printf("  %d requests in flight on the killed process failed\n", inFlightAtKill);
    if (result.failures.empty()) {
        std::printf("  no request failed\n");
    } else {
        std::printf("  requests failed from %.2f s to %.2f s (%.2f s; PostgreSQL was down %.2f s)\n", firstFailure,
                    lastFailure, lastFailure - firstFailure, timeline.resumedAt - timeline.haltAt);
    }
    if (outside > 0) {
        std::printf("  PROBLEM: %d requests failed outside the restart (%.2f s to %.2f s)\n", outside, allowedFrom,
                    allowedTo);
        sound = false;
    }

    const AuditReport report = BoardAudit(nginx.Port(), certificate, url).Check(ledger, s.rankSamples);
    std::printf("  board: %zu rows in %zu pages, %zu rank lookups; %zu submissions acknowledged; lost: %d\n",
                report.rows, report.pages, report.rankLookups, ledger.AcknowledgedCount(), report.lost);
    const std::size_t shown = std::min<std::size_t>(report.problems.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) std::printf("  PROBLEM: %s\n", report.problems[i].c_str());
    if (report.problems.size() > shown) std::printf("  ... and %zu more\n", report.problems.size() - shown);
    sound = report.Sound() && sound;

    for (auto& backend : backends) {
        const int code = backend->Stop();
        if (code != 0) {
            std::printf("  PROBLEM: SIGTERM ended zuno-server with %d:\n%s", code, backend->Output().c_str());
            sound = false;
        }
    }
    return sound;
}

bool ParseArguments(int argc, char** argv, Settings& s) {
    if (argc % 2 == 0) return false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--rows") {
            s.rows = std::clamp(std::stoi(value), 0, 1'000'000);
        } else if (flag == "--requests") {
            s.load.requests = std::clamp(std::stoi(value), 100, 1'000'000);
        } else if (flag == "--seconds") {
            s.load.seconds = std::clamp(std::stod(value), 2.0, 120.0);
        } else if (flag == "--connections") {
            s.load.connections = std::clamp(std::stoi(value), 1, 64);
        } else if (flag == "--down") {
            s.downSeconds = std::clamp(std::stod(value), 0.0, 60.0);
        } else if (flag == "--nginx") {
            s.nginx = value;
        } else {
            return false;
        }
    }
    return true;
}

const char* const usage =
    "usage: zuno-server-topology [--rows N] [--requests N] [--seconds T] [--connections N] [--down SECONDS]\n"
    "                            [--nginx PATH]\n"
    "  nginx (TLS) over three zuno-server processes on one throwaway PostgreSQL cluster, under a mixed\n"
    "  load; halfway one process is killed with SIGKILL and PostgreSQL is down for --down seconds.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    Settings s;
    s.load.connections = 32;
    s.load.requests = 200'000;
    s.load.seconds = 15;
    try {
        if (!ParseArguments(argc, argv, s)) throw std::invalid_argument("bad arguments");
    } catch (const std::exception&) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string folder = (std::filesystem::temp_directory_path() / "zuno-topology-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "zuno-server-topology: cannot make a temporary folder\n");
        return 2;
    }
    bool sound = false;
    int code = 0;
    try {
        sound = Run(s, folder);
        code = sound ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zuno-server-topology: %s\n", error.what());
        code = 2;
    }
    std::filesystem::remove_all(folder);
    if (code != 2) std::printf("%s\n", sound ? "all checks passed" : "CHECKS FAILED");
    return code;
}
