// zuno-server as a program: flags, exit codes, a graceful SIGTERM and a SIGKILL that loses nothing
// it acknowledged.
#include "serverkit/ServerProcess.h"
#include "TestSupport.h"
#include "server/SelfSignedCertificate.h"
#include "server/StoreFactory.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <fstream>
#include <set>

using namespace zuno::server;
using namespace zuno::server::test;

namespace {

// Each Wait also joins the thread that collects stderr, so the Output read after it is complete
// and can be compared as an exact string. Stdout goes to /dev/null and plays no part here.
TEST(ServerProgramTest, HelpBadFlagsAndAnUnreachableDatabase) {
    ServerProcess help({"--help"});
    EXPECT_EQ(help.Wait(), 0);

    ServerProcess bogus({"--bogus"});
    EXPECT_EQ(bogus.Wait(), 2);
    EXPECT_EQ(bogus.Output(), "zuno-server: unknown option --bogus (see --help)\n");

    // The host parameter names a fresh empty folder, so libpq looks for a Unix socket that cannot
    // be there and fails without touching the network.
    TempFolder folder;
    ServerProcess unreachable(
        {"--plain-http", "--listen", "127.0.0.1:0", "--database", "postgresql://zuno@/none?host=" + folder.Path()});
    EXPECT_EQ(unreachable.Wait(), 2);
    const std::string output = unreachable.Output();
    // One newline means the failure is reported as a single line.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("cannot connect to PostgreSQL"), std::string::npos) << output;
}

// Runs each test once per storage. The database URL lives in the fixture rather than in the
// process, so a second Launch in the same test opens the data the first one left behind.
template <typename Kind>
class ServerProcessTest : public testing::Test {
protected:
    void SetUp() override {
        certificate = folder.Path() + "/test.pem";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a server reads it. The same file is passed as both --cert and --key.
        std::ofstream(certificate) << SelfSignedCertificate::Generate();
    }

    // Listening on port 0 lets the system pick a free port, which changes with each launch: a
    // client made earlier keeps the old one. The port stays 0 when the server exits or reports
    // nothing in time, so tests check it before connecting.
    std::unique_ptr<ServerProcess> Launch() {
        auto process = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--listen", "127.0.0.1:0", "--cert", certificate, "--key", certificate, "--database", kind.url,
            "--submit-rate", "0", "--wordnet", folder.Path() + "/no-wordnet", "--quiet"});
        port = process->WaitForPort();
        return process;
    }

    std::unique_ptr<httplib::SSLClient> Client() {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
        // The self-signed certificate acts as its own authority here, so verification can stay on.
        client->set_ca_cert_path(certificate.c_str());
        client->enable_server_certificate_verification(true);
        client->set_connection_timeout(2);
        client->set_read_timeout(2);
        return client;
    }

    // Processes are locals of the test bodies, so they are gone before the fixture's members are
    // destroyed and the database with them.
    Kind kind;
    TempFolder folder;
    std::string certificate;
    int port = 0;
};

using Kinds = testing::Types<SqliteKind, PostgresKind>;
TYPED_TEST_SUITE(ServerProcessTest, Kinds, KindNames);

TYPED_TEST(ServerProcessTest, SigtermStopsCleanlyWithExitZero) {
    auto process = this->Launch();
    ASSERT_GT(this->port, 0) << process->Output();
    EXPECT_EQ(this->Client()->Get("/healthz")->status, 200);
    process->Signal(SIGTERM);
    EXPECT_EQ(process->Wait(), 0) << process->Output();
    EXPECT_NE(process->Output().find("\"stopped\""), std::string::npos);
}

TYPED_TEST(ServerProcessTest, SigtermFinishesTheRequestInFlight) {
    auto process = this->Launch();
    ASSERT_GT(this->port, 0) << process->Output();
    const std::string half = "{\"event\":\"Easy\"}\n";
    const std::string rest = "{\"event\":\"Hard\"}\n";
    std::atomic<bool> signalled{false};
    std::thread stopper([&] {
        // The batch is half sent when the stop comes.
        while (!signalled) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        process->Signal(SIGTERM);
    });
    // httplib drops a connection whose first request has not begun when the stop comes; a request
    // that has begun is in flight. So the connection serves one request first, and the batch is the
    // second request on it.
    auto client = this->Client();
    client->set_keep_alive(true);
    ASSERT_EQ(client->Get("/healthz")->status, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Each line is 17 bytes, so the declared length is 34. httplib calls the provider until that
    // much is written: first with offset 0, then with offset 17.
    const httplib::Result result = client->Post(
        "/analytics/events", half.size() + rest.size(),
        [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset == 0) {
                sink.write(half.data(), half.size());
                signalled = true;
                // The stopper polls every 5 ms, so this pause lets SIGTERM arrive while the server
                // still waits for the second line.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            } else {
                sink.write(rest.data(), rest.size());
            }
            return true;
        },
        "application/x-ndjson");
    // Joined before the next ASSERT, which may return early: destroying a thread that is still
    // joinable would terminate the test program.
    stopper.join();
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200) << result->body;
    EXPECT_EQ(process->Wait(), 0) << process->Output();
    // Read straight from the storage after the process has ended, so the count covers what was
    // persisted, one event per line sent.
    EXPECT_EQ(StoreFactory::Open(this->kind.url, 1)->LoadEvents().size(), 2u);
}

TYPED_TEST(ServerProcessTest, EveryAcknowledgedSubmissionSurvivesSigkill) {
    auto process = this->Launch();
    ASSERT_GT(this->port, 0) << process->Output();
    std::vector<std::string> acknowledged;
    // The killer thread reads this counter, while the vector itself is touched by the main thread
    // alone.
    std::atomic<std::size_t> acknowledgedCount{0};
    std::atomic<bool> killed{false};
    std::atomic<bool> streamEnded{false};
    // Killed mid-stream once it is well under way, however fast this machine is.
    std::thread killer([&] {
        while (acknowledgedCount < 150 && !streamEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        process->Signal(SIGKILL);
        // Set after the signal, so a request that fails earlier is skipped and the loop goes on
        // with the next pid.
        killed = true;
    });
    auto client = this->Client();
    for (int i = 0; i < 100000; ++i) {
        Submission s;
        s.pid = "pid-" + std::to_string(i);
        s.score = std::to_string(1000 + i);
        const httplib::Result result = client->Get(s.Path().c_str());
        if (result && result->status == 200) {
            acknowledged.push_back(s.pid);
            ++acknowledgedCount;
        } else if (killed) {
            break;
        }
    }
    streamEnded = true;
    killer.join();
    // Wait reports death by a signal as 128 plus its number, here 128 + 9 = 137.
    EXPECT_EQ(process->Wait(), 128 + SIGKILL);
    ASSERT_GE(acknowledged.size(), 150u);

    auto restarted = this->Launch();
    ASSERT_GT(this->port, 0) << restarted->Output();
    client = this->Client();
    std::set<std::string> stored;
    // A page with fewer than 50 rows is the last. With exactly 150 rows, pages 0 to 2 are full and
    // the empty page 3 ends the loop.
    for (int page = 0;; ++page) {
        const httplib::Result result =
            client->Get(("/leaderboards/load-scores.php?amt=50&p=" + std::to_string(page) + "&game=zuno").c_str());
        ASSERT_TRUE(result);
        const auto rows = nlohmann::json::parse(result->body)["scores"];
        for (const auto& row : rows) stored.insert(row["pid"].get<std::string>());
        if (rows.size() < 50) break;
    }
    for (const std::string& pid : acknowledged) EXPECT_TRUE(stored.contains(pid)) << pid;
    EXPECT_LE(stored.size(), acknowledged.size() + 1); // at most the one in flight when it died
}

} // namespace
