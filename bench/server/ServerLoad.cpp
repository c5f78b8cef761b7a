// zuno-server-load: a bounded load generator for zuno-server. It starts the server in this process on
// 127.0.0.1 (it never sends a request anywhere else), fills the board, then measures page loads, rank
// lookups, submissions and definitions over HTTPS keep-alive connections, each phase capped in
// requests and in seconds.
#include "BoardSeed.h"
#include "Latencies.h"
#include "LoadClient.h"
#include "server/SelfSignedCertificate.h"
#include "server/StoreFactory.h"
#include "server/ZunoServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <thread>
#include <unistd.h>

using namespace zuno;
using namespace zuno::server;
using namespace zuno::server::load;
using Clock = std::chrono::steady_clock;

namespace {

// The bounds of a run. requests and seconds apply to one phase, and whichever is reached first
// ends it. pageSize and pages have no flag.
struct Settings {
    std::string database; // empty: SQLite in a temporary folder
    int rows = 100'000;
    int requests = 20'000;
    double seconds = 10;
    int connections = 1;
    int pageSize = 5;
    int pages = 100;
};

// One kind of request. path builds the URL path from the calling client's own random generator and
// the request's number; several clients call it at the same time, so it must not change anything
// it captures.
struct Phase {
    const char* name;
    std::function<std::string(std::mt19937_64&, int)> path;
};

// Sends one phase's requests from s.connections threads, each with a client of its own, and prints
// a line of results once all have finished.
void Run(const Phase& phase, int port, const std::string& certificate, const Settings& s) {
    // Shared by the clients: the increment hands out each number once, so the limit holds for all
    // of them together and a path built from the number is unique within the phase.
    std::atomic<int> issued{0};
    std::atomic<int> errors{0};
    // One collection per client, sized before the threads start, so that adding a time needs no
    // lock. They are merged after the join.
    std::vector<Latencies> latencies(static_cast<std::size_t>(s.connections));
    const auto start = Clock::now();
    // The cast turns fractional seconds into the clock's own ticks, so a limit of 0.5 works too.
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.seconds));
    std::vector<std::thread> clients;
    for (int c = 0; c < s.connections; ++c) {
        // c is captured by value because the loop goes on changing it. The references stay valid
        // since Run joins the threads before it returns.
        clients.emplace_back([&, c] {
            LoadClient client(port, certificate);
            // Fixed seeds, 17 for client 0 and 7936 for client 1, give the clients different
            // sequences that repeat from run to run.
            std::mt19937_64 random(static_cast<std::uint64_t>(c) * 7919 + 17);
            // The deadline is checked before a request, not during one, so requests already sent
            // are finished and a phase can last somewhat longer than its limit.
            for (int n; (n = issued++) < s.requests && Clock::now() < deadline;) {
                const std::string path = phase.path(random, n);
                // Taken after the path is built, so only the request itself is timed.
                const auto sent = Clock::now();
                const httplib::Result result = client.Get(path);
                latencies[static_cast<std::size_t>(c)].Add(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                // A 404 counts as a proper answer. Errors are requests without a response and
                // those with another status; their times are in the latencies as well.
                if (!result || (result->status != 200 && result->status != 404)) ++errors;
            }
        });
    }
    for (auto& t : clients) t.join();
    // Spans from before the first thread started to the end of the last, so 20,000 requests in 4 s
    // give 5,000 req/s over all clients.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    Latencies all;
    for (const auto& l : latencies) all.Merge(l);
    std::printf("%-12s %7zu requests %6.2f s %8.0f req/s  p50 %.3f ms  p99 %.3f ms  max %.3f ms  errors %d\n",
                phase.name, all.Count(), elapsed, static_cast<double>(all.Count()) / elapsed, all.Quantile(0.5),
                all.Quantile(0.99), all.Max(), errors.load());
}

// Flags come in pairs with a value; an unknown flag or a missing value gives false, on which main
// prints the usage and returns 2. Three values are capped to keep the load bounded: "--connections
// 100" becomes 64 and "--connections 0" becomes 1.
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
    // The process id in the name keeps runs at the same time apart.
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
    // All clients share one loopback address, so a submission limit would hold back the submit
    // phases.
    options.submitRate = 0;
    options.logRequests = false;
    options.defaultLocale = "us";
    // Enough for every client to hold a kept-alive connection of its own.
    options.threads = std::max(8, s.connections);
    try {
        auto store = StoreFactory::Open(url, options.DatabaseConnections());
        BoardSeed::Fill(*store, s.rows);
        BoardSeed::Vacuum(url);
        const auto loadStart = Clock::now();
        auto dictionary = ZunoServer::LoadDictionary(options.wordnetDir, RequestLog::StandardError());
        std::printf("WordNet index loaded in %.1f ms\n",
                    std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count());
        // The server takes over the store that was just filled; store and dictionary must not be
        // used here afterwards. The empty function drops the log lines it is given.
        ZunoServer server(options, std::move(store), std::move(dictionary), [](const std::string&) {});
        // Binding to port 0 comes before the thread starts, because the clients need the port it
        // returns.
        const int port = server.Bind();
        // Run occupies its thread while the server works. It refers to server, so the thread has
        // to be joined before this block ends.
        std::thread serving([&] { server.Run(); });
        std::printf("%s, %d rows, %d connection(s), up to %d requests or %.0f s per phase\n",
                    url.starts_with("sqlite:") ? "SQLite" : "PostgreSQL", s.rows, s.connections, s.requests, s.seconds);
        const int pageSize = s.pageSize, pages = s.pages;
        const std::vector<std::string> words = {"dog", "ran", "dogs", "zebra", "qzx", "happier", "stone", "light"};
        // The order matters: page and rank measure the board before submit adds its rows.
        const std::vector<Phase> phases = {
            {"page",
             [=](std::mt19937_64& r, int) {
                 return LoadClient::PagePath(pageSize,
                                             static_cast<std::int64_t>(r() % static_cast<std::uint64_t>(pages)));
             }},
            {"rank",
             [](std::mt19937_64& r, int) { return LoadClient::RankPath(static_cast<std::int64_t>(r() % 1'000'000)); }},
            {"submit",
             [](std::mt19937_64& r, int n) {
                 // The request number makes a new player for each submission, from load-0 upwards.
                 return LoadClient::SubmitPath("load-" + std::to_string(n), static_cast<std::int64_t>(r() % 1'000'000));
             }},
            // The seeded players playing again: about half of the games do not beat the best, so those write nothing.
            {"resubmit",
             [rows = s.rows](std::mt19937_64& r, int) {
                 // The names match those of the filled board. std::max keeps the remainder from
                 // dividing by zero with "--rows 0".
                 return LoadClient::SubmitPath("seed-" +
                                                   std::to_string(r() % static_cast<std::uint64_t>(std::max(rows, 1))),
                                               static_cast<std::int64_t>(r() % 1'000'000));
             }},
            {"definition",
             [&](std::mt19937_64& r, int) { return "/api/v2/entries/en_US/" + words[r() % words.size()]; }},
        };
        // Run returns only after its clients have ended, so phases do not overlap.
        for (const Phase& phase : phases) Run(phase, port, certificate, s);
        server.Stop();
        serving.join();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zuno-server-load: %s\n", error.what());
        std::filesystem::remove_all(folder);
        return 2;
    }
    // The server and its store are gone with the try block, so the temporary SQLite file is no
    // longer open.
    std::filesystem::remove_all(folder);
    return 0;
}
