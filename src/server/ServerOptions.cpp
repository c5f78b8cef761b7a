#include "server/ServerOptions.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>
#include <type_traits>

namespace zuno::server {

namespace {

const std::set<std::string> switches = {"plain-http", "quiet"};
const std::set<std::string> known = {"listen",
                                     "cert",
                                     "key",
                                     "plain-http",
                                     "quiet",
                                     "database",
                                     "wordnet",
                                     "static",
                                     "geoip",
                                     "default-locale",
                                     "trusted-proxy",
                                     "submit-rate",
                                     "submit-burst",
                                     "threads",
                                     "database-connections",
                                     "header-bytes",
                                     "request-line-bytes",
                                     "body-bytes",
                                     "header-timeout",
                                     "idle-timeout",
                                     "max-connections",
                                     "connections-per-address",
                                     "check-score-modulus",
                                     "check-multiplier",
                                     "check-modulus",
                                     "config"};

template <typename Number>
bool ReadNumber(const std::string& text, Number& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::string ServerOptionsParser::DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/zuno";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/zuno";
}

std::string ServerOptions::DatabaseUrl() const {
    return database.empty() ? "sqlite:" + ServerOptionsParser::DefaultDataDirectory() + "/leaderboard.sqlite3"
                            : database;
}

std::string ServerOptions::Redacted(const std::string& url) {
    std::string shown = url;
    // postgresql://user:SECRET@host/db, however the part before the user is misspelt.
    const std::size_t at = shown.rfind('@', shown.find('?'));
    if (at != std::string::npos) {
        const std::size_t twoSlashes = shown.find("//");
        const std::size_t slash = shown.rfind('/', at);
        const std::size_t begin = twoSlashes != std::string::npos && twoSlashes < at ? twoSlashes + 2
                                  : slash == std::string::npos                       ? 0
                                                                                     : slash + 1;
        const std::size_t colon = shown.find(':', begin);
        if (colon != std::string::npos && colon < at) shown.replace(colon + 1, at - colon - 1, "***");
    }
    // ...?password=SECRET&... and the libpq key=value form: password=SECRET
    for (std::size_t key = 0; (key = shown.find("password=", key)) != std::string::npos;) {
        const std::size_t start = key + 9;
        const std::size_t end = shown.find_first_of("& ", start);
        shown.replace(start, (end == std::string::npos ? shown.size() : end) - start, "***");
        key = start + 3;
    }
    return shown;
}

std::string ServerOptionsParser::Apply(ServerOptions& o, const std::string& name, const std::string& value) {
    const auto bad = [&] {
        return "bad value for --" + name + ": '" + (name == "database" ? ServerOptions::Redacted(value) : value) + "'";
    };
    const auto whole = [&](auto& field, long long low, long long high) {
        long long number = 0;
        if (!ReadNumber(value, number) || number < low || number > high) return false;
        field = static_cast<std::remove_reference_t<decltype(field)>>(number);
        return true;
    };
    if (name == "listen") {
        const std::size_t colon = value.rfind(':');
        if (colon == std::string::npos || !ReadNumber(value.substr(colon + 1), o.port) || o.port < 0 ||
            o.port > 65535) {
            return bad();
        }
        o.host = value.substr(0, colon);
        if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
            o.host = o.host.substr(1, o.host.size() - 2);
        if (o.host.empty()) o.host = "0.0.0.0";
    } else if (name == "cert") {
        o.certFile = value;
    } else if (name == "key") {
        o.keyFile = value;
    } else if (name == "plain-http") {
        o.plainHttp = true;
    } else if (name == "quiet") {
        o.logRequests = false;
    } else if (name == "database") {
        if (!value.starts_with("sqlite:") && !value.starts_with("postgresql://") && !value.starts_with("postgres://")) {
            return bad() + " (expected sqlite:PATH or postgresql://...)";
        }
        o.database = value;
    } else if (name == "wordnet") {
        o.wordnetDir = value;
    } else if (name == "static") {
        o.staticDir = value;
    } else if (name == "geoip") {
        o.geoipDir = value;
    } else if (name == "default-locale") {
        if (value.size() != 2) return bad();
        o.defaultLocale = value;
    } else if (name == "trusted-proxy") {
        o.trustedProxy = value;
    } else if (name == "submit-rate") {
        if (!ReadNumber(value, o.submitRate) || o.submitRate < 0) return bad();
    } else if (name == "submit-burst") {
        if (!ReadNumber(value, o.submitBurst) || o.submitBurst < 1) return bad();
    } else if (name == "threads") {
        if (!ReadNumber(value, o.threads) || o.threads < 1 || o.threads > 1024) return bad();
    } else if (name == "database-connections") {
        if (!ReadNumber(value, o.databaseConnections) || o.databaseConnections < 1 || o.databaseConnections > 256) {
            return bad();
        }
    } else if (name == "header-bytes") {
        if (!whole(o.limits.headerBytes, 1024, 1 << 20)) return bad();
    } else if (name == "request-line-bytes") {
        if (!whole(o.limits.requestLineBytes, 256, 1 << 20)) return bad();
    } else if (name == "body-bytes") {
        if (!whole(o.limits.bodyBytes, 1024, 1ll << 30)) return bad();
    } else if (name == "header-timeout") {
        if (!whole(o.limits.headerSeconds, 1, 3600)) return bad();
    } else if (name == "idle-timeout") {
        if (!whole(o.limits.idleSeconds, 1, 3600)) return bad();
    } else if (name == "max-connections") {
        if (!whole(o.limits.connections, 1, 1'000'000)) return bad();
    } else if (name == "connections-per-address") {
        if (!whole(o.limits.connectionsPerAddress, 1, 1'000'000)) return bad();
        o.connectionsPerAddressGiven = true;
    } else if (name == "check-score-modulus" || name == "check-multiplier" || name == "check-modulus") {
        std::int64_t number = 0;
        if (!ReadNumber(value, number) || number < 1) return bad();
        (name == "check-score-modulus" ? o.check.scoreModulus
         : name == "check-multiplier"  ? o.check.multiplier
                                       : o.check.modulus) = number;
    } else {
        return "unknown option --" + name;
    }
    return {};
}

std::string ServerOptionsParser::ReadFile(ServerOptions& options, const std::string& path) {
    std::ifstream file(path);
    if (!file) return "cannot read settings file " + path;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        const std::string name = Trim(line.substr(0, equals));
        const std::string value = equals == std::string::npos ? std::string() : Trim(line.substr(equals + 1));
        if (name == "config") return path + ":" + std::to_string(number) + ": a settings file cannot include another";
        if (equals == std::string::npos && !switches.contains(name)) {
            return path + ":" + std::to_string(number) + ": expected name = value";
        }
        const std::string error = Apply(options, name, value);
        if (!error.empty()) return path + ":" + std::to_string(number) + ": " + error;
    }
    return {};
}

OptionsParse ServerOptionsParser::Parse(const std::vector<std::string>& arguments) {
    OptionsParse parse;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            parse.help = true;
            return parse;
        }
        if (!argument.starts_with("--") || argument.size() == 2) {
            parse.error = "unexpected argument '" + argument + "'";
            return parse;
        }
        std::string name = argument.substr(2);
        std::string value;
        const std::size_t equals = name.find('=');
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (!known.contains(name)) {
            parse.error = "unknown option --" + name;
            return parse;
        }
        if (equals == std::string::npos && !switches.contains(name)) {
            if (i + 1 >= arguments.size()) {
                parse.error = "--" + name + " needs a value";
                return parse;
            }
            value = arguments[++i];
        }
        parse.error = name == "config" ? ReadFile(parse.options, value) : Apply(parse.options, name, value);
        if (!parse.error.empty()) return parse;
    }
    const ServerOptions& o = parse.options;
    if (!o.plainHttp && (o.certFile.empty() || o.keyFile.empty())) {
        parse.error = "HTTPS needs --cert FILE and --key FILE (or --plain-http behind a TLS proxy)";
    } else if (o.certFile.empty() != o.keyFile.empty()) {
        parse.error = "--cert and --key go together";
    }
    return parse;
}

std::string ServerOptionsParser::HelpText() {
    return R"(Usage: zuno-server [OPTIONS]

The Zuno leaderboard, word definitions and analytics service over HTTPS.

  --listen HOST:PORT         address to listen on (default 0.0.0.0:8443)
  --cert FILE --key FILE     PEM certificate chain and private key
  --plain-http               serve plain HTTP (only behind a TLS-terminating proxy)
  --database URL             sqlite:PATH or postgresql://USER@HOST/DB
                             (default sqlite:$XDG_DATA_HOME/zuno/leaderboard.sqlite3)
  --database-connections N   connections per process (default: one per thread)
  --wordnet DIR              WordNet 3.0 database files (default /usr/share/wordnet)
  --static DIR               serve the files of DIR from the same origin
  --geoip DIR                GeoIP country databases (default /usr/share/GeoIP)
  --default-locale CC        country for loopback, private and unknown addresses
                             (default: the country of LANG, else us)
  --trusted-proxy ADDRESS    believe X-Forwarded-For from this peer only
  --submit-rate R            submissions per second per address (default 2; 0 = no limit)
  --submit-burst N           submissions an address may send at once (default 20)
  --threads N                event-loop threads; each serves many connections (default 16)
  --header-bytes N           most bytes of header lines in one request (default 16384)
  --request-line-bytes N     most bytes of the request line (default 8192)
  --body-bytes N             most bytes of a request body, however it is sent (default 1048576)
  --header-timeout S         seconds from a connection or the last answer to the end of the
                             next request's header, TLS handshake included (default 10)
  --idle-timeout S           seconds a connection may sit with nothing sent (default 5)
  --max-connections N        open connections in all (default 4096)
  --connections-per-address N
                             open connections from one address (default 64; with
                             --trusted-proxy, no limit unless given)
  --check-score-modulus N, --check-multiplier N, --check-modulus N
                             the check-number constants shared with the game
  --quiet                    no request log lines
  --config FILE              read "name = value" lines with the names above
  --help                     show this text

Endpoints: /leaderboards/load-scores.php, /leaderboards/save-score.php,
/leaderboards/get-rank.php, /api/v2/entries/en_US/WORD, POST /analytics/events
(JSON lines), /healthz. SIGTERM stops accepting, finishes requests in flight and exits 0.
)";
}

} // namespace zuno::server
