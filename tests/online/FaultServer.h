#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zuno::testkit {

// A server on loopback that misbehaves in one chosen way on every connection, for the game's
// network client to meet what a real network sends.
class FaultServer {
public:
    enum class Fault {
        Refuse,        // nothing listens on the port
        NeverAnswer,   // accepts and then stays silent
        ByteASecond,   // completes TLS, then answers one byte each second
        CloseMidBody,  // sends the headers and part of the body, then hangs up
        Garbage,       // sends bytes that are not TLS at all
        GarbageHttp,   // completes TLS, then sends bytes that are not HTTP
        HugeBody,      // a 200 answer with a 10 MB body
        OtherHostName, // presents a certificate, from the trusted root, for another host
    };

    explicit FaultServer(Fault fault);
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // "https://127.0.0.1:<port>"
    std::string BaseUrl() const;
    int Connections() const { return connections.load(); }

    static constexpr std::size_t HugeBodyBytes = 10u << 20;

private:
    void Accept();
    void Serve(int socket);
    void ServeTls(int socket);
    bool Stopping() const { return stopping.load(); }

    Fault fault;
    int listener = -1;
    int port = 0;
    void* context = nullptr; // SSL_CTX
    std::atomic<bool> stopping{false};
    std::atomic<int> connections{0};
    std::thread acceptor;
    std::mutex lock;
    std::vector<std::thread> workers;
};

} // namespace zuno::testkit
