#pragma once
#include <openssl/ssl.h>

#include <string>
#include <string_view>

namespace zuno::server::test {

// One connection to a server on 127.0.0.1 that sends exactly the bytes it is given, over TLS or
// plain TCP: for requests no well-behaved client would send, and for clients that stall.
class RawClient {
public:
    RawClient(int port, bool tls);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return fd >= 0 && (!tls || ssl); }
    // False once the server has closed the connection.
    bool Send(std::string_view bytes);
    // Everything the server sends until it closes, a complete answer has come (when one is enough)
    // or timeoutMs pass with nothing new.
    std::string Read(int timeoutMs, bool untilOneAnswer = true);
    // Whether the server has closed the connection (without waiting).
    bool ClosedByServer();

    // The status of an answer's first line, or -1.
    static int Status(const std::string& answer);

private:
    int fd = -1;
    bool tls = false;
    SSL_CTX* context = nullptr;
    SSL* ssl = nullptr;
};

} // namespace zuno::server::test
