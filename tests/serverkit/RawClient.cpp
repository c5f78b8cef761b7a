#include "serverkit/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace zuno::server::test {

RawClient::RawClient(int port, bool tls) : tls(tls) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        fd = -1;
        return;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!tls) return;
    context = SSL_CTX_new(TLS_client_method());
    ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    // Up to 5 s for the handshake: a server that cannot serve it counts as not connected.
    timeval wait{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (SSL_connect(ssl) != 1) {
        SSL_free(ssl);
        ssl = nullptr;
    }
    timeval none{0, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
}

RawClient::~RawClient() {
    if (ssl) SSL_free(ssl);
    if (context) SSL_CTX_free(context);
    if (fd >= 0) close(fd);
}

bool RawClient::Send(std::string_view bytes) {
    if (!Connected()) return false;
    while (!bytes.empty()) {
        const long sent = tls ? SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()))
                              : ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

namespace {

// Whether text holds a whole answer: its header and, when it says how long, the body.
bool WholeAnswer(const std::string& text) {
    const std::size_t end = text.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const std::size_t length = text.find("Content-Length: ");
    if (length == std::string::npos || length > end) return true;
    return text.size() >= end + 4 + std::strtoull(text.c_str() + length + 16, nullptr, 10);
}

} // namespace

std::string RawClient::Read(int timeoutMs, bool untilOneAnswer) {
    std::string received;
    if (!Connected()) return received;
    char buffer[16384];
    while (!(untilOneAnswer && WholeAnswer(received))) {
        if (!tls || SSL_pending(ssl) == 0) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) break;
        }
        const long got = tls ? SSL_read(ssl, buffer, sizeof buffer) : ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    return received;
}

bool RawClient::ClosedByServer() {
    if (fd < 0) return true;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    // A client still sending its header expects nothing; anything from the server (a TLS alert,
    // an error answer, the end of the stream) means it is letting go.
    if (tls || (p.revents & (POLLHUP | POLLERR))) return true;
    char byte;
    const long got = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

int RawClient::Status(const std::string& answer) {
    if (!answer.starts_with("HTTP/1.")) return -1;
    return std::atoi(answer.c_str() + 9);
}

} // namespace zuno::server::test
