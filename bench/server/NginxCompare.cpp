// zuno-server-vs-nginx: zuno-server's requests side by side with Debian's nginx serving a small
// static file over the same TLS certificate on loopback, in one run. It fills a SQLite board of
// 100 000 scores, starts both servers on free ports, measures page loads, rank lookups and
// /healthz with wrk at 1, 8 and 64 kept-alive connections, then the time a new /healthz takes
// (TLS handshake included) while 500 connections trickle their headers and 64 kept-alive clients
// sit idle. Every request goes to 127.0.0.1. Flags: --rows N, --seconds S, --connections 1,8,64,
// --slow N, --idle N, --postgres (the board in a throwaway PostgreSQL cluster instead of SQLite);
// anything after "--" goes to zuno-server.
#include "BoardSeed.h"
#include "server/SelfSignedCertificate.h"
#include "server/StoreFactory.h"
#include "serverkit/PostgresCluster.h"
#include "serverkit/RawClient.h"
#include "serverkit/ServerProcess.h"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

// Declared here because POSIX leaves that to the program; Nginx hands it to posix_spawn so that
// the child gets this process's environment.
extern char** environ;

using namespace zuno::server;
using Clock = std::chrono::steady_clock;

namespace {

// The figures main reads from the command line. slow and idle are the numbers of connections held
// open in the second measurement, and seconds is the length of one wrk run, not of the whole
// table.
struct Settings {
    int rows = 100'000;
    double seconds = 3;
    std::vector<int> connections = {1, 8, 64};
    int slow = 500;
    int idle = 64;
    // New connections timed one after another in the second measurement; no flag changes this.
    int probes = 20;
    bool postgres = false;
};

// The port in the address is left at 0, so bind lets the kernel choose one and getsockname reads
// the choice back. Closing the socket frees the port for nginx, whose configuration needs a number
// before nginx starts.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Runs the command through the shell and collects its standard output up to the end; a command
// that wants its errors included has to add 2>&1 itself. The result is empty when the pipe cannot
// be opened.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // fread returns 0 at the end of the output, which ends the loop; a short last block is
        // appended with its real length n.
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Requests per second wrk measured, or 0.
double Wrk(const std::string& url, int connections, double seconds) {
    // wrk refuses more threads than connections, so 1 connection gets 1 thread, while 8 and 64 get
    // 4.
    const int threads = std::min(connections, 4);
    // The length is cut to whole seconds, so 2.7 becomes 2. Standard error is merged in so that
    // the text printed below also holds wrk's own complaint when there is no figure.
    const std::string text = Output("wrk -t" + std::to_string(threads) + " -c" + std::to_string(connections) + " -d" +
                                    std::to_string(static_cast<int>(seconds)) + "s '" + url + "' 2>&1");
    std::smatch match;
    // Takes the number from wrk's summary, for example 12345.67 out of "Requests/sec:  12345.67".
    // Without that line the run gave no result, and the 0 loses against any other round in main's
    // std::max.
    if (!std::regex_search(text, match, std::regex("Requests/sec:\\s+([0-9.]+)"))) {
        std::cerr << text;
        return 0;
    }
    // wrk prints this line only when some answers had a status outside 2xx and 3xx. The rate is
    // still returned, with the warning beside it.
    const bool failures = text.find("Non-2xx") != std::string::npos;
    if (failures) std::cerr << "  (wrk saw failed requests on " << url << ")\n";
    return std::stod(match[1]);
}

// Owns one nginx child process: the constructor writes its files and starts it, the destructor
// ends it and waits. The folder must stay in place for as long as the object lives.
class Nginx {
public:
    Nginx(const std::string& folder, const std::string& certificate, int port) {
        std::filesystem::create_directories(folder + "/html");
        std::filesystem::create_directories(folder + "/temp");
        // The file requested as /healthz.json. The stream is a temporary that closes at the end of
        // the statement, so the content is on disk before nginx starts; the same holds for the
        // configuration below.
        std::ofstream(folder + "/html/healthz.json") << "{\"status\":\"ok\",\"definitions\":true}";
        // "daemon off" keeps nginx's master as the direct child, so pid is the process to signal
        // and wait for. The temporary paths all point into the folder, away from nginx's system
        // directories. The high keepalive_requests lets wrk reuse its connections instead of
        // paying for new handshakes during a run.
        std::ofstream(folder + "/nginx.conf")
            << "worker_processes auto;\npid " << folder << "/nginx.pid;\nerror_log " << folder
            << "/error.log;\ndaemon off;\nevents { worker_connections 4096; }\nhttp {\n"
            << "  access_log off;\n  client_body_temp_path " << folder << "/temp;\n  proxy_temp_path " << folder
            << "/temp;\n  fastcgi_temp_path " << folder << "/temp;\n  uwsgi_temp_path " << folder
            << "/temp;\n  scgi_temp_path " << folder << "/temp;\n  keepalive_requests 100000;\n"
            << "  server {\n    listen 127.0.0.1:" << port << " ssl;\n    ssl_certificate " << certificate
            << ";\n    ssl_certificate_key " << certificate << ";\n    ssl_protocols TLSv1.2 TLSv1.3;\n"
            << "    root " << folder << "/html;\n  }\n}\n";
        const std::string program = "/usr/sbin/nginx";
        // "-p" makes the folder nginx's prefix for relative paths and "-c" names the configuration
        // written above.
        std::vector<std::string> arguments = {program, "-p", folder, "-c", folder + "/nginx.conf"};
        std::vector<char*> argv;
        // argv only points into the strings, so arguments must not grow or go away before
        // posix_spawn has returned. The list has to end with a null pointer.
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        // After a failed spawn pid is set back to -1, which Running() and the destructor both
        // test.
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
        // Waits until a connection succeeds and then leaves at once. It gives up after 100 tries
        // with 50 ms between them, about 5 seconds plus the time of the tries.
        for (int i = 0; i < 100; ++i) {
            test::RawClient probe(port, true);
            if (probe.Connected()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~Nginx() {
        // Without this test a failed start would call kill with -1, which signals every process
        // this user may signal.
        if (pid > 0) {
            // SIGQUIT lets nginx finish open requests before it ends. waitpid then collects the
            // child, so no zombie remains and the folder is no longer in use when main removes it.
            kill(pid, SIGQUIT);
            waitpid(pid, nullptr, 0);
        }
    }
    bool Running() const { return pid > 0; }

private:
    pid_t pid = -1;
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A new connection's /healthz, handshake included: milliseconds, or -1 when it was not answered.
double Probe(int port) {
    // The clock starts before the client is constructed, because connecting is part of the figure.
    const auto start = Clock::now();
    test::RawClient client(port, true);
    if (!client.Send("GET /healthz HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")) return -1;
    const int status = test::RawClient::Status(client.Read(10'000));
    return status == 200 ? Milliseconds(Clock::now() - start) : -1;
}

} // namespace

const char* const usage =
    "usage: zuno-server-vs-nginx [--rows N] [--seconds S] [--connections 1,8,64] [--slow N] [--idle N]\n"
    "                            [--postgres] [-- zuno-server flags...]\n"
    "Measures zuno-server's page, rank and /healthz beside nginx serving a small file over the same TLS\n"
    "on loopback, then a new /healthz through slow-header and idle connections.\n";

int main(int argc, char** argv) {
    Settings s;
    std::vector<std::string> serverFlags;
    // Splits the command line at the first "--". With "--rows 500 -- --quiet" i is 3, so
    // serverFlags becomes {"--quiet"} and argc drops from 5 to 3; the next loop then sees only
    // this program's own flags.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            serverFlags.assign(argv + i + 1, argv + argc);
            argc = i;
            break;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (flag == "--postgres") {
            s.postgres = true;
            continue;
        }
        // From here on a flag needs a value. One that stands last without it ends the parsing, and
        // its setting keeps the default.
        if (i + 1 >= argc) break;
        const std::string value = argv[++i];
        if (flag == "--rows") s.rows = std::stoi(value);
        if (flag == "--seconds") s.seconds = std::stod(value);
        if (flag == "--slow") s.slow = std::stoi(value);
        if (flag == "--idle") s.idle = std::stoi(value);
        if (flag == "--connections") {
            // The given list replaces the default instead of adding to it.
            s.connections.clear();
            // For "1,8,64" at goes 0, 2, 4 and the pieces are 1, 8 and 64. After the last piece
            // find gives npos, which substr takes as "to the end" and which ends the loop.
            for (std::size_t at = 0; at != std::string::npos;) {
                const std::size_t comma = value.find(',', at);
                s.connections.push_back(std::stoi(value.substr(at, comma - at)));
                at = comma == std::string::npos ? comma : comma + 1;
            }
        }
    }
    char pattern[] = "/tmp/zuno-vs-nginx-XXXXXX";
    // mkdtemp writes the chosen name into pattern, which is why that is an array and not a
    // literal. The folder is created for its owner alone, hence the permissions set next.
    const std::string folder = mkdtemp(pattern);
    // nginx's workers give up root; they must be able to read the file they serve.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec);
    // One PEM file serves as both certificate and key, for zuno-server and for nginx.
    const std::string certificate = folder + "/server.pem";
    std::ofstream(certificate) << SelfSignedCertificate::Generate();
    // Declared at main's level so that the cluster outlives the block in which zuno-server uses
    // its database.
    std::unique_ptr<test::PostgresCluster> cluster;
    std::string database = "sqlite:" + folder + "/scores.sqlite3";
    if (s.postgres) {
        cluster = std::make_unique<test::PostgresCluster>(test::PostgresCluster::Start(), true);
        database = cluster->NewDatabase();
    }
    {
        // The block around the store closes it before zuno-server opens the same database.
        auto store = StoreFactory::Open(database, 4);
        load::BoardSeed::Fill(*store, s.rows);
    }
    if (s.postgres) load::BoardSeed::Vacuum(database);
    std::cout << "board: " << s.rows << " scores in " << (s.postgres ? "PostgreSQL" : "SQLite") << "\n";
    std::cout << "load before: " << Output("uptime");

    int result = 0;
    {
        std::vector<std::string> zunoFlags = {"--listen",
                                              "127.0.0.1:0",
                                              "--cert",
                                              certificate,
                                              "--key",
                                              certificate,
                                              "--database",
                                              database,
                                              "--default-locale",
                                              "us",
                                              "--quiet",
                                              "--connections-per-address",
                                              "2000",
                                              "--header-timeout",
                                              "60",
                                              "--idle-timeout",
                                              "60"};
        zunoFlags.insert(zunoFlags.end(), serverFlags.begin(), serverFlags.end());
        test::ServerProcess zuno(zunoFlags);
        const int zunoPort = zuno.WaitForPort();
        const int nginxPort = FreePort();
        Nginx nginx(folder + "/nginx", certificate, nginxPort);
        // WaitForPort gives 0 when zuno-server does not listen.
        if (zunoPort == 0 || !nginx.Running()) {
            std::cerr << "a server did not start\n" << zuno.Output();
            return 1;
        }
        const std::string zunoBase = "https://127.0.0.1:" + std::to_string(zunoPort);
        // All three are set against the same small nginx file, so the ratios of the rows share one
        // yardstick.
        const std::array<std::pair<const char*, std::string>, 3> requests = {{
            {"page", "/leaderboards/load-scores.php?amt=5&p=7&game=zuno"},
            {"rank", "/leaderboards/get-rank.php?score=500000&name=a&pid=b&game=zuno"},
            {"healthz", "/healthz"},
        }};
        std::printf("\n%-8s %6s %12s %12s %7s\n", "request", "conns", "zuno req/s", "nginx req/s", "ratio");
        // The machine is shared, so each figure is the better of two rounds, and each zuno-server
        // round follows an nginx round at the same number of connections.
        const std::string reference = "https://127.0.0.1:" + std::to_string(nginxPort) + "/healthz.json";
        for (const int connections : s.connections) {
            for (const auto& [name, path] : requests) {
                double nginxRate = 0, zunoRate = 0;
                for (int round = 0; round < 2; ++round) {
                    nginxRate = std::max(nginxRate, Wrk(reference, connections, s.seconds));
                    zunoRate = std::max(zunoRate, Wrk(zunoBase + path, connections, s.seconds));
                }
                // A ratio of 0.50 means half of nginx's rate, as with 10500 against 21000. When
                // both nginx rounds gave 0 it prints 0.00 instead of dividing by zero.
                std::printf("%-8s %6d %12.0f %12.0f %7.2f\n", name, connections, zunoRate, nginxRate,
                            nginxRate > 0 ? zunoRate / nginxRate : 0.0);
            }
        }

        // Slow headers and idle kept-alive clients, then new requests through them.
        std::vector<std::unique_ptr<test::RawClient>> slow, idle;
        for (int i = 0; i < s.slow; ++i) {
            slow.push_back(std::make_unique<test::RawClient>(zunoPort, true));
            // No blank line follows, so the request stays unfinished and later bytes extend the
            // X-Slow value.
            slow.back()->Send("GET /healthz HTTP/1.1\r\nHost: a\r\nX-Slow: ");
        }
        for (int i = 0; i < s.idle; ++i) {
            idle.push_back(std::make_unique<test::RawClient>(zunoPort, true));
            // This request is complete, and HTTP/1.1 keeps the connection open by default. Reading
            // the answer leaves the client idle with nothing pending.
            idle.back()->Send("GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n");
            idle.back()->Read(10'000);
        }
        std::vector<double> times;
        int unanswered = 0;
        for (int i = 0; i < s.probes; ++i) {
            // One more header byte on the slow connections before a probe, so they are still
            // sending while the new connection is served.
            for (auto& c : slow) c->Send("y");
            const double ms = Probe(zunoPort);
            // A failed probe is counted apart, so the median and maximum cover answered requests
            // only.
            if (ms < 0) {
                ++unanswered;
            } else {
                times.push_back(ms);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Counted after the last probe, to show how much of the intended load was still connected;
        // 564 is the most with the defaults.
        int open = 0;
        for (auto& c : slow) open += c->ClosedByServer() ? 0 : 1;
        for (auto& c : idle) open += c->ClosedByServer() ? 0 : 1;
        std::sort(times.begin(), times.end());
        // Keeps the median and maximum below readable when no probe was answered; both then print
        // as -1.
        if (times.empty()) times.push_back(-1);
        // The times are sorted, so the middle element is the median; for 20 values that is index
        // 10, the upper of the two middle ones.
        std::printf("\n/healthz on a new TLS connection through %d slow-header and %d idle connections "
                    "(%d of them still open): median %.1f ms, max %.1f ms, %d of %d unanswered\n",
                    s.slow, s.idle, open, times[times.size() / 2], times.back(), unanswered, s.probes);
        // Only unanswered probes change the exit code here; a low request rate does not.
        if (unanswered > 0) result = 1;
    }
    std::cout << "load after: " << Output("uptime");
    // Both server objects have been destroyed at the end of the block above, so their files can
    // go.
    std::filesystem::remove_all(folder);
    return result;
}
