// Many players connecting at the same moment, as every client behind a balancer does after a
// restart: the server's queue of connections waiting to be accepted holds the whole burst, so none
// of them is dropped and left to try again a second later.
#include "TestSupport.h"
#include "server/SelfSignedCertificate.h"
#include "server/StoreFactory.h"
#include "server/ZunoServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

TEST(ListenQueueTest, ABurstOfConnectionsWaitsToBeAcceptedInsteadOfBeingDropped) {
    TempFolder folder;
    const std::string certificate = folder.Path() + "/test.pem";
    std::ofstream(certificate) << SelfSignedCertificate::Generate();
    ServerOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.certFile = options.keyFile = certificate;
    options.defaultLocale = "zz";
    ZunoServer server(options, StoreFactory::Open("sqlite:" + folder.Path() + "/scores.sqlite3", 1), nullptr,
                      [](const std::string&) {});
    const int port = server.Bind();

    // Nothing accepts yet, so every connection of the burst must wait in the queue.
    const int burst = 200;
    std::vector<int> sockets;
    for (int i = 0; i < burst; ++i) sockets.push_back(StartConnect(port));
    ASSERT_EQ(std::count(sockets.begin(), sockets.end(), -1), 0);
    EXPECT_EQ(CountConnected(sockets), burst);

    for (const int fd : sockets) close(fd);
    std::thread serving([&] { server.Run(); });
    server.Stop();
    serving.join();
}

} // namespace
