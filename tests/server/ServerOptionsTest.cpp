#include "server/ServerOptions.h"
#include "TestSupport.h"
#include "serverkit/ServerProcess.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace zuno::server;
using namespace zuno::server::test;

namespace {

OptionsParse Parse(std::vector<std::string> arguments) { return ServerOptionsParser::Parse(arguments); }

TEST(ServerOptionsTest, ReadsEveryFlag) {
    const OptionsParse p = Parse({"--listen",
                                  "127.0.0.1:9000",
                                  "--cert",
                                  "c.pem",
                                  "--key=k.pem",
                                  "--database",
                                  "postgresql://u@db/zuno",
                                  "--wordnet",
                                  "/w",
                                  "--static",
                                  "/s",
                                  "--submit-rate",
                                  "0.5",
                                  "--submit-burst",
                                  "4",
                                  "--trusted-proxy",
                                  "10.0.0.1",
                                  "--default-locale",
                                  "fr",
                                  "--threads",
                                  "16",
                                  "--check-multiplier",
                                  "13",
                                  "--quiet"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.host, "127.0.0.1");
    EXPECT_EQ(p.options.port, 9000);
    EXPECT_EQ(p.options.certFile, "c.pem");
    EXPECT_EQ(p.options.keyFile, "k.pem");
    EXPECT_EQ(p.options.DatabaseUrl(), "postgresql://u@db/zuno");
    EXPECT_EQ(p.options.wordnetDir, "/w");
    EXPECT_EQ(p.options.staticDir, "/s");
    EXPECT_DOUBLE_EQ(p.options.submitRate, 0.5);
    EXPECT_DOUBLE_EQ(p.options.submitBurst, 4);
    EXPECT_EQ(p.options.trustedProxy, "10.0.0.1");
    EXPECT_EQ(p.options.defaultLocale, "fr");
    EXPECT_EQ(p.options.threads, 16);
    EXPECT_EQ(p.options.check.multiplier, 13);
    EXPECT_FALSE(p.options.logRequests);
}

TEST(ServerOptionsTest, RefusesBadFlagsWithOneLine) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--plain-http", "--listen", "nowhere"},
        {"--plain-http", "--listen", "host:99999"},
        {"--plain-http", "--database", "mysql://x"},
        {"--plain-http", "--threads", "0"},
        {"--plain-http", "--submit-rate", "-1"},
        {"--plain-http", "--cert"},
        {"--cert", "c.pem"},
        {},
        {"stray"},
    };
    for (const auto& arguments : bad) {
        const OptionsParse p = Parse(arguments);
        EXPECT_FALSE(p.error.empty()) << testing::PrintToString(arguments);
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
}

TEST(ServerOptionsTest, HelpAndDefaults) {
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"-h"}).help);
    const OptionsParse version = Parse({"--version", "--threads", "0"});
    EXPECT_TRUE(version.version);
    EXPECT_FALSE(version.help);
    EXPECT_EQ(ServerOptionsParser::VersionText(), "zuno-server " ZUNO_VERSION);
    // Every flag the help names is one the parser takes.
    const std::string help = ServerOptionsParser::HelpText();
    for (const char* flag : {"--listen HOST:PORT",
                             "--cert FILE",
                             "--key FILE",
                             "--plain-http",
                             "--database URL",
                             "--database-connections N",
                             "--wordnet DIR",
                             "--static DIR",
                             "--geoip DIR",
                             "--default-locale CC",
                             "--trusted-proxy ADDRESS",
                             "--submit-rate",
                             "--submit-burst",
                             "--threads N",
                             "--header-bytes N",
                             "--request-line-bytes N",
                             "--body-bytes N",
                             "--header-timeout S",
                             "--idle-timeout S",
                             "--max-connections N",
                             "--connections-per-address N",
                             "--check-score-modulus N",
                             "--check-multiplier N",
                             "--check-modulus N",
                             "--quiet",
                             "--config FILE",
                             "--version",
                             "--help"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    const OptionsParse p = Parse({"--plain-http"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.port, 8443);
    EXPECT_EQ(p.options.wordnetDir, "/usr/share/wordnet");
    EXPECT_TRUE(p.options.DatabaseUrl().starts_with("sqlite:/"));
    EXPECT_TRUE(p.options.DatabaseUrl().ends_with("/zuno/leaderboard.sqlite3"));
}

TEST(ServerOptionsTest, ReadsASettingsFileThatLaterFlagsOverride) {
    TempFolder folder;
    const std::string file = folder.Path() + "/zuno-server.conf";
    std::ofstream(file) << "# settings\nlisten = 0.0.0.0:7000\nplain-http\nsubmit-burst = 9\n";
    const OptionsParse p = Parse({"--config", file, "--submit-burst", "5"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.port, 7000);
    EXPECT_TRUE(p.options.plainHttp);
    EXPECT_DOUBLE_EQ(p.options.submitBurst, 5);

    std::ofstream(file) << "listen = 0.0.0.0:7000\nnonsense = 1\n";
    EXPECT_NE(Parse({"--config", file}).error.find(":2:"), std::string::npos);
    EXPECT_FALSE(Parse({"--config", folder.Path() + "/missing"}).error.empty());
}

TEST(ServerOptionsTest, DatabaseConnectionsFollowTheThreadsUnlessGiven) {
    EXPECT_EQ(Parse({"--plain-http"}).options.DatabaseConnections(), 16);
    EXPECT_EQ(Parse({"--plain-http", "--threads", "5"}).options.DatabaseConnections(), 5);
    EXPECT_EQ(Parse({"--plain-http", "--threads", "5", "--database-connections", "3"}).options.DatabaseConnections(),
              3);
    EXPECT_FALSE(Parse({"--plain-http", "--database-connections", "0"}).error.empty());
}

TEST(ServerOptionsTest, ReadsTheHttpLimitsFromFlagsAndFile) {
    const ServerOptions defaults = Parse({"--plain-http"}).options;
    EXPECT_EQ(defaults.limits.headerBytes, 16384u);
    EXPECT_EQ(defaults.limits.bodyBytes, 1u << 20);
    EXPECT_GT(defaults.limits.headerSeconds, 0);
    EXPECT_GT(defaults.limits.connectionsPerAddress, 0);
    TempFolder folder;
    const std::string file = folder.Path() + "/zuno-server.conf";
    std::ofstream(file) << "plain-http\nheader-bytes = 8192\nconnections-per-address = 500\n";
    const OptionsParse p = Parse({"--config", file, "--request-line-bytes", "4096", "--body-bytes=65536",
                                  "--header-timeout", "3", "--idle-timeout", "4", "--max-connections", "900"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.limits.headerBytes, 8192u);
    EXPECT_EQ(p.options.limits.requestLineBytes, 4096u);
    EXPECT_EQ(p.options.limits.bodyBytes, 65536u);
    EXPECT_EQ(p.options.limits.headerSeconds, 3);
    EXPECT_EQ(p.options.limits.idleSeconds, 4);
    EXPECT_EQ(p.options.limits.connections, 900);
    EXPECT_EQ(p.options.limits.connectionsPerAddress, 500);
    EXPECT_TRUE(p.options.connectionsPerAddressGiven);
    EXPECT_FALSE(defaults.connectionsPerAddressGiven);
    for (const char* bad : {"--header-bytes=0", "--body-bytes=-1", "--header-timeout=0", "--max-connections=x"}) {
        EXPECT_FALSE(Parse({"--plain-http", bad}).error.empty()) << bad;
    }
}

// The value is echoed so the operator can see the typo, but never the password in it.
TEST(ServerOptionsTest, AMistypedDatabaseIsEchoedWithoutItsPassword) {
    for (const char* url : {"postgresq://zuno:S3cretPass@db.internal/zuno", "mysql://root:S3cretPass@db/zuno",
                            "postgres//zuno:S3cretPass@db/zuno?sslmode=require",
                            "pgsql://db/zuno?user=zuno&password=S3cretPass", "host=db user=zuno password=S3cretPass"}) {
        const OptionsParse p = Parse({"--plain-http", "--database", url});
        ASSERT_FALSE(p.error.empty()) << url;
        EXPECT_EQ(p.error.find("S3cretPass"), std::string::npos) << p.error;
    }
    EXPECT_EQ(ServerOptions::Redacted("postgresql://zuno:pw@db:5432/zuno"), "postgresql://zuno:***@db:5432/zuno");
    EXPECT_EQ(ServerOptions::Redacted("postgresql://zuno@db/zuno"), "postgresql://zuno@db/zuno");
}

} // namespace

namespace {

struct ServerMistake {
    std::vector<std::string> arguments;
    std::string error;
};

// What each mistake says, word for word: an operator greps logs for these.
TEST(ServerOptionsTest, EachMistakeSaysWhatWasWrong) {
    const std::vector<ServerMistake> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--plain-http", "--cert"}, "--cert needs a value"},
        {{"--plain-http", "--listen", "nowhere"}, "bad value for --listen: 'nowhere'"},
        {{"--plain-http", "--listen", "host:99999"}, "bad value for --listen: 'host:99999'"},
        {{"--plain-http", "--listen=:x"}, "bad value for --listen: ':x'"},
        {{"--plain-http", "--database", "mysql://x"},
         "bad value for --database: 'mysql://x' (expected sqlite:PATH or postgresql://...)"},
        {{"--plain-http", "--threads", "0"}, "bad value for --threads: '0'"},
        {{"--plain-http", "--threads", "1025"}, "bad value for --threads: '1025'"},
        {{"--plain-http", "--database-connections", "257"}, "bad value for --database-connections: '257'"},
        {{"--plain-http", "--submit-rate", "-1"}, "bad value for --submit-rate: '-1'"},
        // A rate that is no number would leave the limiter comparing with NaN.
        {{"--plain-http", "--submit-rate", "nan"}, "bad value for --submit-rate: 'nan'"},
        {{"--plain-http", "--submit-burst", "inf"}, "bad value for --submit-burst: 'inf'"},
        // The next option is no value: a folder named "--quiet" is a typo.
        {{"--plain-http", "--static", "--quiet"}, "--static needs a value"},
        {{"--plain-http", "--submit-burst", "0.5"}, "bad value for --submit-burst: '0.5'"},
        {{"--plain-http", "--default-locale", "usa"}, "bad value for --default-locale: 'usa'"},
        {{"--plain-http", "--header-bytes", "1023"}, "bad value for --header-bytes: '1023'"},
        {{"--plain-http", "--request-line-bytes", "255"}, "bad value for --request-line-bytes: '255'"},
        {{"--plain-http", "--body-bytes", "1073741825"}, "bad value for --body-bytes: '1073741825'"},
        {{"--plain-http", "--idle-timeout", "3601"}, "bad value for --idle-timeout: '3601'"},
        {{"--plain-http", "--connections-per-address", "0"}, "bad value for --connections-per-address: '0'"},
        {{"--plain-http", "--check-modulus", "0"}, "bad value for --check-modulus: '0'"},
        {{"--plain-http", "--check-score-modulus", "ten"}, "bad value for --check-score-modulus: 'ten'"},
        {{}, "HTTPS needs --cert FILE and --key FILE (or --plain-http behind a TLS proxy)"},
        {{"--cert", "c.pem"}, "HTTPS needs --cert FILE and --key FILE (or --plain-http behind a TLS proxy)"},
        {{"--plain-http", "--key", "k.pem"}, "--cert and --key go together"},
    };
    for (const ServerMistake& c : cases) {
        const OptionsParse p = Parse(c.arguments);
        EXPECT_EQ(p.error, c.error) << testing::PrintToString(c.arguments);
    }
}

struct FileMistake {
    std::string text;
    std::string error; // after "FILE:"
};

TEST(ServerOptionsTest, ASettingsFileMistakeNamesItsLine) {
    TempFolder folder;
    const std::string file = folder.Path() + "/zuno-server.conf";
    const std::vector<FileMistake> cases = {
        {"plain-http\nnonsense = 1\n", "2: unknown option --nonsense"},
        {"# threads\n\nthreads\n", "3: expected name = value"},
        {"config = other.conf\n", "1: a settings file cannot include another"},
        {"plain-http\n  threads = 0  \n", "2: bad value for --threads: '0'"},
        {"database = mysql://root:S3cret@db/zuno\n",
         "1: bad value for --database: 'mysql://root:***@db/zuno' (expected sqlite:PATH or postgresql://...)"},
    };
    for (const FileMistake& c : cases) {
        std::ofstream(file) << c.text;
        EXPECT_EQ(Parse({"--config", file}).error, file + ":" + c.error) << c.text;
    }
    EXPECT_EQ(Parse({"--config", folder.Path() + "/missing"}).error,
              "cannot read settings file " + folder.Path() + "/missing");
}

// A value is taken whole, as the packaged settings file writes it: spaces, commas and quotes
// are part of it.
TEST(ServerOptionsTest, ASettingsFileValueIsTakenWhole) {
    TempFolder folder;
    const std::string file = folder.Path() + "/zuno-server.conf";
    std::ofstream(file) << "plain-http\nquiet\n"
                           "database = postgresql://zuno@db1,db2/zuno?application_name=a b\n"
                           "static = \"/srv/zuno site\" # kept\n"
                           "trusted-proxy=10.0.0.1\n";
    const OptionsParse p = Parse({"--config", file});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.database, "postgresql://zuno@db1,db2/zuno?application_name=a b");
    EXPECT_EQ(p.options.staticDir, "\"/srv/zuno site\" # kept");
    EXPECT_EQ(p.options.trustedProxy, "10.0.0.1");
    EXPECT_TRUE(p.options.plainHttp);
    EXPECT_FALSE(p.options.logRequests);
}

TEST(ServerOptionsTest, ThePackagedSettingsFileReads) {
    const OptionsParse p = Parse({"--config", ZUNO_SOURCE_DIR "/packaging/zuno-server.conf"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.host, "127.0.0.1");
    EXPECT_EQ(p.options.port, 8080);
    EXPECT_TRUE(p.options.plainHttp);
    EXPECT_EQ(p.options.database, "sqlite:/var/lib/zuno-server/leaderboard.sqlite3");
}

TEST(ServerOptionsTest, TheProgramSaysAMistakeInOneLineAndExitsTwo) {
    ServerProcess bad({"--threads", "0", "--plain-http"});
    EXPECT_EQ(bad.Wait(), 2);
    EXPECT_EQ(bad.Output(), "zuno-server: bad value for --threads: '0' (see --help)\n");
    for (const char* asks : {"--help", "--version"}) {
        ServerProcess answer({asks});
        EXPECT_EQ(answer.Wait(), 0) << asks;
        EXPECT_EQ(answer.Output(), "") << asks;
    }
}

} // namespace

namespace {

// "010" is ten threads, not eight; a switch set to false stays off; the last line of a name wins.
TEST(ServerOptionsTest, NumbersAreDecimalAndSwitchesTakeTheirValue) {
    TempFolder folder;
    const std::string file = folder.Path() + "/zuno-server.conf";
    std::ofstream(file) << "plain-http = false\nthreads = 4\nquiet = false\nthreads = 010\n";
    const OptionsParse p = Parse({"--config", file, "--cert", "c.pem", "--key", "k.pem", "--check-modulus", "0100"});
    ASSERT_EQ(p.error, "");
    EXPECT_FALSE(p.options.plainHttp);
    EXPECT_TRUE(p.options.logRequests);
    EXPECT_EQ(p.options.threads, 10);
    EXPECT_EQ(p.options.check.modulus, 100);
    EXPECT_FALSE(Parse({"--config", file, "--plain-http=no"}).options.plainHttp);
}

} // namespace
