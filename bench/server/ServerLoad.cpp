// zuno-server-load: a bounded load generator for zuno-server. It starts the server in this process on
// 127.0.0.1 (it never sends a request anywhere else), fills the board, then measures page loads, rank
// lookups, submissions and definitions over HTTPS keep-alive connections, each phase capped in
// requests and in seconds.
#include "online/Secrets.h"
#include "server/SelfSignedCertificate.h"
#include "server/StoreFactory.h"
#include "server/ZunoServer.h"

#include <httplib.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>
#include <unistd.h>

using namespace zuno;
using namespace zuno::server;
using Clock = std::chrono::steady_clock;

namespace {

struct Settings {
    std::string database; // empty: SQLite in a temporary folder
    int rows = 100'000;
    int requests = 20'000;
    double seconds = 10;
    int connections = 1;
    int pageSize = 5;
    int pages = 100;
};

struct Phase {
    const char* name;
    std::function<std::string(std::mt19937_64&, int)> path;
};

std::string SubmitPath(const std::string& pid, std::int64_t score) {
    const std::string name = "Player";
    const std::int64_t level = 20;
    return "/leaderboards/save-score.php?str=" + name + "," + pid + "," + std::to_string(level) + "," +
           std::to_string(score) + "," + std::to_string(Secrets::GetVerificationNumber(name, score, level)) + ",zuno";
}

void Fill(ScoreStore& store, int rows) {
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    const int threads = 4;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::mt19937_64 random(static_cast<std::uint64_t>(t) + 1);
            for (int i = t; i < rows; i += threads) {
                store.Submit({"zuno", "seed-" + std::to_string(i), "Seed",
                              static_cast<std::int64_t>(random() % 1'000'000), 10, "us"});
            }
        });
    }
    for (auto& w : workers) w.join();
    std::printf("filled %d rows in %.1f s\n", rows, std::chrono::duration<double>(Clock::now() - start).count());
}

void Run(const Phase& phase, int port, const std::string& certificate, const Settings& s) {
    std::atomic<int> issued{0};
    std::atomic<int> errors{0};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(s.connections));
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.seconds));
    std::vector<std::thread> clients;
    for (int c = 0; c < s.connections; ++c) {
        clients.emplace_back([&, c] {
            httplib::SSLClient client("127.0.0.1", port);
            client.set_ca_cert_path(certificate.c_str());
            client.enable_server_certificate_verification(true);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // As the game's libcurl client: no Accept-Encoding, so answers come uncompressed.
            client.set_decompress(false);
            std::mt19937_64 random(static_cast<std::uint64_t>(c) * 7919 + 17);
            for (int n; (n = issued++) < s.requests && Clock::now() < deadline;) {
                const std::string path = phase.path(random, n);
                const auto sent = Clock::now();
                const httplib::Result result = client.Get(path.c_str());
                latencies[static_cast<std::size_t>(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (!result || (result->status != 200 && result->status != 404)) ++errors;
            }
        });
    }
    for (auto& t : clients) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) {
        return all.empty()
                   ? 0.0
                   : all[std::min(all.size() - 1, static_cast<std::size_t>(q * static_cast<double>(all.size())))];
    };
    std::printf("%-12s %7zu requests %6.2f s %8.0f req/s  p50 %.3f ms  p99 %.3f ms  max %.3f ms  errors %d\n",
                phase.name, all.size(), elapsed, static_cast<double>(all.size()) / elapsed, at(0.5), at(0.99),
                all.empty() ? 0.0 : all.back(), errors.load());
}

// A long-running PostgreSQL has vacuumed its tables; measure that state, not the one straight after
// a bulk fill.
void Vacuum(const std::string& url) {
    PGconn* conn = PQconnectdb(url.c_str());
    if (PQstatus(conn) == CONNECTION_OK) {
        PQclear(PQexec(conn, "VACUUM ANALYZE scores"));
        PQclear(PQexec(conn, "VACUUM ANALYZE rank_counts"));
        std::printf("vacuumed after the fill\n");
    }
    PQfinish(conn);
}

bool ParseArguments(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (flag == "--database")
            s.database = value;
        else if (flag == "--rows")
            s.rows = std::stoi(value);
        else if (flag == "--requests")
            s.requests = std::min(std::stoi(value), 1'000'000);
        else if (flag == "--seconds")
            s.seconds = std::min(std::stod(value), 120.0);
        else if (flag == "--connections")
            s.connections = std::clamp(std::stoi(value), 1, 64);
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    if (!ParseArguments(argc, argv, s)) {
        std::fprintf(stderr, "usage: zuno-server-load [--database URL] [--rows N] [--requests N] [--seconds T] "
                             "[--connections N]\n");
        return 2;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zuno-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string certificate = (folder / "load.pem").string();
    std::ofstream(certificate) << SelfSignedCertificate::Generate();
    const std::string url = s.database.empty() ? "sqlite:" + (folder / "load.sqlite3").string() : s.database;

    ServerOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.certFile = options.keyFile = certificate;
    options.submitRate = 0;
    options.logRequests = false;
    options.defaultLocale = "us";
    options.threads = 8;
    try {
        auto store = StoreFactory::Open(url, options.databaseConnections);
        Fill(*store, s.rows);
        if (!url.starts_with("sqlite:")) Vacuum(url);
        const auto loadStart = Clock::now();
        auto dictionary = ZunoServer::LoadDictionary(options.wordnetDir, RequestLog::StandardError());
        std::printf("WordNet index loaded in %.1f ms\n",
                    std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count());
        ZunoServer server(options, std::move(store), std::move(dictionary), [](const std::string&) {});
        const int port = server.Bind();
        std::thread serving([&] { server.Run(); });
        std::printf("%s, %d rows, %d connection(s), up to %d requests or %.0f s per phase\n",
                    url.starts_with("sqlite:") ? "SQLite" : "PostgreSQL", s.rows, s.connections, s.requests, s.seconds);
        const int pageSize = s.pageSize, pages = s.pages;
        const std::vector<std::string> words = {"dog", "ran", "dogs", "zebra", "qzx", "happier", "stone", "light"};
        const std::vector<Phase> phases = {
            {"page",
             [=](std::mt19937_64& r, int) {
                 return "/leaderboards/load-scores.php?amt=" + std::to_string(pageSize) +
                        "&p=" + std::to_string(r() % static_cast<std::uint64_t>(pages)) + "&game=zuno";
             }},
            {"rank",
             [](std::mt19937_64& r, int) {
                 return "/leaderboards/get-rank.php?score=" + std::to_string(r() % 1'000'000) +
                        "&name=Player&pid=device&game=zuno";
             }},
            {"submit",
             [](std::mt19937_64& r, int n) {
                 return SubmitPath("load-" + std::to_string(n), static_cast<std::int64_t>(r() % 1'000'000));
             }},
            {"definition",
             [&](std::mt19937_64& r, int) { return "/api/v2/entries/en_US/" + words[r() % words.size()]; }},
        };
        for (const Phase& phase : phases) Run(phase, port, certificate, s);
        server.Stop();
        serving.join();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zuno-server-load: %s\n", error.what());
        std::filesystem::remove_all(folder);
        return 2;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
