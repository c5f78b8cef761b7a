// Many connections at once: a burst of players connecting at the same moment, as every client behind a
// balancer does after a restart, and more busy kept-alive connections than the server has threads.
#include "TestSupport.h"
#include "server/SelfSignedCertificate.h"
#include "server/StoreFactory.h"
#include "server/ZunoServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using namespace zuno::server;
using namespace zuno::server::test;

namespace {

// Starts a non-blocking TCP connect to 127.0.0.1:port; the socket, or -1.
int StartConnect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

// How many of the sockets finish their handshake within a few seconds.
int CountConnected(const std::vector<int>& sockets) {
    std::vector<pollfd> pending;
    for (const int fd : sockets) pending.push_back({fd, POLLOUT, 0});
    int connected = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!pending.empty() && std::chrono::steady_clock::now() < deadline) {
        poll(pending.data(), pending.size(), 100);
        std::erase_if(pending, [&](const pollfd& p) {
            if (!(p.revents & (POLLOUT | POLLERR | POLLHUP))) return false;
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error == 0) ++connected;
            return true;
        });
    }
    return connected;
}

class ConnectionLoadTest : public testing::Test {
protected:
    std::unique_ptr<ZunoServer> NewServer(int threads) {
        certificate = folder.Path() + "/test.pem";
        std::ofstream(certificate) << SelfSignedCertificate::Generate();
        ServerOptions options;
        options.host = "127.0.0.1";
        options.port = 0;
        options.certFile = options.keyFile = certificate;
        options.defaultLocale = "zz";
        options.threads = threads;
        return std::make_unique<ZunoServer>(options,
                                            StoreFactory::Open("sqlite:" + folder.Path() + "/scores.sqlite3", 1),
                                            nullptr, [](const std::string&) {});
    }

    std::unique_ptr<httplib::SSLClient> NewClient(int port) {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
        client->set_ca_cert_path(certificate.c_str());
        client->enable_server_certificate_verification(true);
        client->set_keep_alive(true);
        client->set_connection_timeout(30);
        client->set_read_timeout(30);
        return client;
    }

    TempFolder folder;
    std::string certificate;
};

TEST_F(ConnectionLoadTest, ABurstOfConnectionsWaitsToBeAcceptedInsteadOfBeingDropped) {
    auto server = NewServer(4);
    const int port = server->Bind();

    // Nothing accepts yet, so every connection of the burst must wait in the queue.
    const int burst = 200;
    std::vector<int> sockets;
    for (int i = 0; i < burst; ++i) sockets.push_back(StartConnect(port));
    ASSERT_EQ(std::count(sockets.begin(), sockets.end(), -1), 0);
    EXPECT_EQ(CountConnected(sockets), burst);

    for (const int fd : sockets) close(fd);
    std::thread serving([&] { server->Run(); });
    server->Stop();
    serving.join();
}

// Each connection holds one of the server's threads while it is kept alive. A client that finds
// every thread held by connections that never pause must still get its turn soon, not only after
// each of them has sent thousands of requests.
TEST_F(ConnectionLoadTest, ANewcomerIsServedWhileBusyKeptAliveConnectionsHoldEveryThread) {
    const int threads = 2;
    auto server = NewServer(threads);
    const int port = server->Bind();
    std::thread serving([&] { server->Run(); });
    std::atomic<bool> done{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> busy;
    for (int i = 0; i < threads; ++i) {
        busy.emplace_back([&] {
            auto client = NewClient(port);
            while (!done) {
                if (client->Get("/healthz")) ++answered;
            }
        });
    }
    while (answered < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const httplib::Result result = NewClient(port)->Get("/healthz");
    done = true;
    for (auto& t : busy) t.join();
    server->Stop();
    serving.join();
    // A newcomer left waiting for a thread would time out here. How many requests the busy
    // connections made meanwhile says only how fast the machine was, so it is not checked.
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
}

} // namespace
