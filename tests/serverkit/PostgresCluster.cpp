/*
 * Creates, starts, stops and deletes throwaway PostgreSQL clusters by running the server's own
 * command-line tools, and makes one database per test in them through libpq. Start prepares a
 * folder and ends in Resume; Stop undoes both. Shared picks the cluster for the process: one
 * already running, which it leaves alone, or a new one, which it stops at exit. The folder is the
 * cluster's whole identity, since the data, the logs and the socket are in it.
 */
#include "PostgresCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace zuno::server::test {

namespace {

const std::string bin = "/usr/lib/postgresql/15/bin/";

// Runs a command line as the postgres user when we are root (initdb and postgres refuse root); its
// output goes to a log in the cluster's folder and into the error when it fails.
void Run(const std::string& folder, const std::string& command) {
    const std::string log = folder + "/commands.log";
    // The redirection stands outside runuser, so the log is opened by the current user and not by
    // postgres.
    const std::string line = (geteuid() == 0 ? "runuser -u postgres -- " : "") + command + " >>" + log + " 2>&1";
    if (std::system(line.c_str()) != 0) {
        // The log is appended to, so the error also carries the output of earlier commands in this
        // folder.
        std::ifstream in(log);
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        throw std::runtime_error("failed: " + command + "\n" + output);
    }
}

// Opens a connection for one statement. A statement that returns rows would count as a failure,
// because just PGRES_COMMAND_OK is accepted.
void Execute(const std::string& url, const std::string& sql) {
    PGconn* conn = PQconnectdb(url.c_str());
    // PQfinish is needed even after a failed connection, so the owner is set up before the status
    // is checked.
    std::unique_ptr<PGconn, decltype(&PQfinish)> owner(conn, PQfinish);
    if (PQstatus(conn) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn));
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn, sql.c_str()), PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn));
}

} // namespace

std::string PostgresCluster::Start() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zuno-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    const std::string folder = pattern;
    if (geteuid() == 0) {
        const passwd* postgres = getpwnam("postgres");
        // mkdtemp makes the folder for its creator alone, so as root it must change hands before
        // initdb can write there.
        if (!postgres || chown(folder.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
            throw std::runtime_error("cannot hand " + folder + " to the postgres user");
        }
    }
    Run(folder, bin + "initdb -D " + folder + "/data -A trust -U zuno -E UTF8 --no-locale --no-sync");
    Resume(folder);
    return folder;
}

void PostgresCluster::Resume(const std::string& folder) {
    // No TCP at all; durability settings off because the cluster is thrown away.
    Run(folder, bin + "pg_ctl -D " + folder + "/data -l " + folder +
                    "/log -w -o \"-c listen_addresses='' -c unix_socket_directories='" + folder +
                    "' -c fsync=off -c full_page_writes=off -c max_connections=200\" start");
}

// -w waits until the server is down, so a Resume may follow at once.
void PostgresCluster::Halt(const std::string& folder) {
    Run(folder, bin + "pg_ctl -D " + folder + "/data -m fast -w stop");
}

void PostgresCluster::Stop(const std::string& folder) {
    if (folder.empty() || !std::filesystem::exists(folder + "/data")) return;
    try {
        // Fails when the server is already dead; the folder must still be removed.
        Run(folder, bin + "pg_ctl -D " + folder + "/data -m fast -w stop");
    } catch (const std::exception&) {}
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

PostgresCluster& PostgresCluster::Shared() {
    static PostgresCluster cluster = [] {
        if (const char* file = std::getenv("ZUNO_TEST_PG_FILE")) {
            std::ifstream in(file);
            std::string folder;
            // The socket file is taken as the sign of a running server. Without it, or without a
            // readable file, a new cluster is started.
            if (std::getline(in, folder) && std::filesystem::exists(folder + "/.s.PGSQL.5432")) {
                return PostgresCluster(folder, false);
            }
        }
        // Both returns build the object directly in cluster. A temporary that owned the folder
        // would stop the server on its destruction.
        return PostgresCluster(Start(), true);
    }();
    return cluster;
}

PostgresCluster::PostgresCluster(std::string folder, bool owned) : folder(std::move(folder)), owned(owned) {}

PostgresCluster::~PostgresCluster() {
    if (owned) Stop(folder);
}

std::string PostgresCluster::Url(const std::string& database) const {
    return "postgresql://zuno@/" + database + "?host=" + folder;
}

std::string PostgresCluster::NewDatabase() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs that share a cluster apart, the counter the tests within
    // one: t_4242_0, then t_4242_1.
    const std::string name = "t_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    Execute(Url("postgres"), "CREATE DATABASE " + name);
    return Url(name);
}

void PostgresCluster::DropDatabase(const std::string& url) {
    const std::size_t start = url.find("@/") + 2;
    const std::string name = url.substr(start, url.find('?') - start);
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    Execute(Url("postgres"), "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

} // namespace zuno::server::test
