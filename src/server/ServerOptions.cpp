#include "server/ServerOptions.h"

#include "cli/CommandLine.h"

#include <cstdlib>
#include <limits>
#include <memory>

namespace zuno::server {

namespace {

std::string Bad(const std::string& option, const std::string& value) {
    return "bad value for " + option + ": '" + value + "'";
}

// A whole number from `low` to `high` for `field`, whatever its type.
template <typename Field>
CLI::Option* Whole(CLI::App& app, const std::string& name, Field& field, long long low, long long high,
                   const std::string& help) {
    return app.add_option(name, field, help)
        ->type_name("N")
        ->transform(cli::Whole<long long>(low, high, [name](const std::string& v) { return Bad(name, v); }));
}

CLI::Option* Real(CLI::App& app, const std::string& name, double& field, double low, const std::string& help) {
    return app.add_option(name, field, help)
        ->type_name("R")
        ->check(cli::Checked([low](const std::string& v) { return cli::RealWithin(v, low, HUGE_VAL); },
                             [name](const std::string& v) { return Bad(name, v); }));
}

// HOST:PORT, with [IPv6] brackets taken off and an empty host meaning every address.
bool ReadListen(const std::string& value, std::string& host, int& port) {
    const std::size_t colon = value.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string digits = value.substr(colon + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || port < 0 || port > 65535)
        return false;
    host = value.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) host = "0.0.0.0";
    return true;
}

// Every flag of zuno-server, each also a "name = value" line of a --config file.
void Declare(CLI::App& app, ServerOptions& o) {
    app.description("The Zuno leaderboard, word definitions and analytics service over HTTPS.");
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.set_version_flag("--version", ServerOptionsParser::VersionText(), "show the program's version");
    app.set_help_flag("-h,--help", "show this text");
    app.add_option_function<std::string>(
           "--listen", [&o](const std::string& v) { ReadListen(v, o.host, o.port); },
           "address to listen on (default 0.0.0.0:8443)")
        ->type_name("HOST:PORT")
        ->check(cli::Checked(
            [](const std::string& v) {
                std::string host;
                int port = 0;
                return ReadListen(v, host, port);
            },
            [](const std::string& v) { return Bad("--listen", v); }));
    app.add_option("--cert", o.certFile, "PEM certificate chain (with --key)")->type_name("FILE");
    app.add_option("--key", o.keyFile, "PEM private key (with --cert)")->type_name("FILE");
    app.add_flag("--plain-http", o.plainHttp, "serve plain HTTP (only behind a TLS-terminating proxy)");
    app.add_option("--database", o.database,
                   "sqlite:PATH or postgresql://USER@HOST/DB\n"
                   "(default sqlite:$XDG_DATA_HOME/zuno/leaderboard.sqlite3)")
        ->type_name("URL")
        ->check(cli::Checked(
            [](const std::string& v) {
                return v.starts_with("sqlite:") || v.starts_with("postgresql://") || v.starts_with("postgres://");
            },
            [](const std::string& v) {
                return Bad("--database", ServerOptions::Redacted(v)) + " (expected sqlite:PATH or postgresql://...)";
            }));
    Whole(app, "--database-connections", o.databaseConnections, 1, 256,
          "connections per process (default: one per thread)");
    app.add_option("--wordnet", o.wordnetDir, "WordNet 3.0 database files (default /usr/share/wordnet)")
        ->type_name("DIR");
    app.add_option("--static", o.staticDir, "serve the files of DIR from the same origin")->type_name("DIR");
    app.add_option("--geoip", o.geoipDir, "GeoIP country databases (default /usr/share/GeoIP)")->type_name("DIR");
    app.add_option("--default-locale", o.defaultLocale,
                   "country for loopback, private and unknown addresses\n(default: the country of LANG, else us)")
        ->type_name("CC")
        ->check(cli::Checked([](const std::string& v) { return v.size() == 2; },
                             [](const std::string& v) { return Bad("--default-locale", v); }));
    app.add_option("--trusted-proxy", o.trustedProxy, "believe X-Forwarded-For from this peer only")
        ->type_name("ADDRESS");
    Real(app, "--submit-rate", o.submitRate, 0, "submissions per second per address (default 2; 0 = no limit)");
    Real(app, "--submit-burst", o.submitBurst, 1, "submissions an address may send at once (default 20)");
    Whole(app, "--threads", o.threads, 1, 1024, "event-loop threads; each serves many connections (default 16)");
    Whole(app, "--header-bytes", o.limits.headerBytes, 1024, 1 << 20,
          "most bytes of header lines in one request (default 16384)");
    Whole(app, "--request-line-bytes", o.limits.requestLineBytes, 256, 1 << 20,
          "most bytes of the request line (default 8192)");
    Whole(app, "--body-bytes", o.limits.bodyBytes, 1024, 1ll << 30,
          "most bytes of a request body, however it is sent (default 1048576)");
    Whole(app, "--header-timeout", o.limits.headerSeconds, 1, 3600,
          "seconds from a connection or the last answer to the end of the\n"
          "next request's header, TLS handshake included (default 10)")
        ->type_name("S");
    Whole(app, "--idle-timeout", o.limits.idleSeconds, 1, 3600,
          "seconds a connection may sit with nothing sent (default 5)")
        ->type_name("S");
    Whole(app, "--max-connections", o.limits.connections, 1, 1'000'000, "open connections in all (default 4096)");
    Whole(app, "--connections-per-address", o.limits.connectionsPerAddress, 1, 1'000'000,
          "open connections from one address (default 64; with\n--trusted-proxy, no limit unless given)");
    constexpr long long most = std::numeric_limits<std::int64_t>::max();
    Whole(app, "--check-score-modulus", o.check.scoreModulus, 1, most,
          "the check-number constants shared with the game");
    Whole(app, "--check-multiplier", o.check.multiplier, 1, most, "the check-number constants shared with the game");
    Whole(app, "--check-modulus", o.check.modulus, 1, most, "the check-number constants shared with the game");
    app.add_flag_function(
        "--quiet", [&o](std::int64_t count) { o.logRequests = count <= 0; }, "no request log lines");
    app.set_config("--config", "", "read \"name = value\" lines with the names above")->type_name("FILE");
    app.config_formatter(std::make_shared<cli::SettingsLines>(app, true));
    app.footer("Endpoints: /leaderboards/load-scores.php, /leaderboards/save-score.php,\n"
               "/leaderboards/get-rank.php, /api/v2/entries/en_US/WORD, POST /analytics/events\n"
               "(JSON lines), /healthz. SIGTERM stops accepting, finishes requests in flight and exits 0.");
}

// The one line for what CLI11 refused.
std::string Refusal(const CLI::App& app, const CLI::ParseError& error) {
    if (const auto* invalid = dynamic_cast<const CLI::ValidationError*>(&error)) return cli::CheckMessage(*invalid);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) return cli::NamedOption(error) + " needs a value";
    if (dynamic_cast<const CLI::FileError*>(&error))
        return "cannot read settings file " + app.get_config_ptr()->as<std::string>();
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        const std::string first = cli::FirstUnplaced(app);
        return first.starts_with("--") ? "unknown option " + first : "unexpected argument '" + first + "'";
    }
    return error.what();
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

OptionsParse ServerOptionsParser::Parse(const std::vector<std::string>& arguments) {
    OptionsParse parse;
    CLI::App app("", "zuno-server");
    Declare(app, parse.options);
    if (const std::string option = cli::WithoutValue(app, arguments); !option.empty()) {
        parse.error = option + " needs a value";
        return parse;
    }
    try {
        app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
    } catch (const CLI::CallForHelp&) {
        parse.help = true;
        return parse;
    } catch (const CLI::CallForVersion&) {
        parse.version = true;
        return parse;
    } catch (const CLI::ParseError& error) {
        parse.error = Refusal(app, error);
        return parse;
    } catch (const cli::SettingsLines::Problem& problem) {
        parse.error =
            app.get_config_ptr()->as<std::string>() + ":" + std::to_string(problem.line) + ": " + problem.what();
        return parse;
    }
    ServerOptions& o = parse.options;
    o.connectionsPerAddressGiven = app.count("--connections-per-address") > 0;
    if (!o.plainHttp && (o.certFile.empty() || o.keyFile.empty())) {
        parse.error = "HTTPS needs --cert FILE and --key FILE (or --plain-http behind a TLS proxy)";
    } else if (o.certFile.empty() != o.keyFile.empty()) {
        parse.error = "--cert and --key go together";
    }
    return parse;
}

std::string ServerOptionsParser::HelpText() {
    ServerOptions options;
    CLI::App app("", "zuno-server");
    Declare(app, options);
    return app.help();
}

std::string ServerOptionsParser::VersionText() { return std::string("zuno-server ") + ZUNO_VERSION; }

} // namespace zuno::server
