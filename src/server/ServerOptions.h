#pragma once
#include "protocol/CheckNumber.h"
#include "server/HttpLimits.h"

#include <string>
#include <vector>

namespace zuno::server {

// Everything zuno-server can be told, by flags or by a settings file of "name = value" lines that
// use the flags' names without the dashes. Flags given after --config override the file.
struct ServerOptions {
    std::string host = "0.0.0.0";
    int port = 8443;
    std::string certFile;
    std::string keyFile;
    // Plain HTTP, for running behind a TLS-terminating load balancer; never the default.
    bool plainHttp = false;
    // "sqlite:PATH" or "postgresql://..."; empty means SQLite in the XDG data directory.
    std::string database;
    std::string wordnetDir = "/usr/share/wordnet";
    std::string staticDir;
    std::string geoipDir = "/usr/share/GeoIP";
    // Country code for loopback, private and unknown addresses; empty takes the system's language settings.
    std::string defaultLocale;
    std::string trustedProxy;
    // Token bucket per address for submissions and analytics batches; a rate of 0 turns it off.
    double submitRate = 2.0;
    double submitBurst = 20.0;
    CheckConstants check;
    // Threads of the event loop; each serves many connections, and a request waiting on the
    // database holds one, so allow some.
    int threads = 16;
    HttpLimits limits;
    // Behind a trusted proxy every connection comes from the proxy, so the per-address limit
    // applies there only when it is given.
    bool connectionsPerAddressGiven = false;
    // 0: one per thread. A request holds its thread and one connection while it reads, so with as many
    // connections as threads none waits for another's; SQLite's readers in WAL mode do not block each
    // other, and PostgreSQL serves each connection on a process of its own.
    int databaseConnections = 0;
    bool logRequests = true;

    int DatabaseConnections() const { return databaseConnections > 0 ? databaseConnections : threads; }
    // The database URL to open: the given one, or SQLite in $XDG_DATA_HOME/zuno (~/.local/share/zuno).
    std::string DatabaseUrl() const;
    // A database URL fit for a message: any password in it replaced by "***".
    static std::string Redacted(const std::string& url);
};

// Reading the command line: the options, a request for help or the version, or one line saying
// what was wrong.
struct OptionsParse {
    ServerOptions options;
    bool help = false;
    bool version = false;
    std::string error;
};

class ServerOptionsParser {
public:
    static OptionsParse Parse(const std::vector<std::string>& arguments);
    static std::string HelpText();
    // "zuno-server" and the project's version.
    static std::string VersionText();
    // $XDG_DATA_HOME/zuno, or ~/.local/share/zuno.
    static std::string DefaultDataDirectory();
};

} // namespace zuno::server
