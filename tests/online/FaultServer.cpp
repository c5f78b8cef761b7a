/*
 * Runs a small TLS server on a loopback port and breaks each connection in the way chosen at
 * construction. The constructor loads a certificate, binds a port and starts a thread that accepts
 * clients; each client then gets a worker thread, which misbehaves either below TLS or after a
 * finished handshake. The threads share the stop flag, the connection count and the TLS context.
 * Waits are cut into short slices so that the flag is noticed soon, and the destructor has to
 * raise it before joining threads.
 */
#include "FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "HttpsFixture.h"

namespace zuno::testkit {

namespace {

// The header keeps the context as a void pointer, which spares its users the OpenSSL headers.
SSL_CTX* AsContext(void* context) { return static_cast<SSL_CTX*>(context); }

SSL_CTX* MakeContext(const std::string& certificatePem, const std::string& keyPem) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    BIO* certBio = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO* keyBio = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    // The null checks come first, so a PEM text that fails to parse never reaches the calls that
    // would use it.
    if (!cert || !key || SSL_CTX_use_certificate(context, cert) != 1 || SSL_CTX_use_PrivateKey(context, key) != 1)
        throw std::runtime_error("the fault server's certificate does not load");
    // The context holds its own references to the certificate and key by now, so these can be
    // released.
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    return context;
}

// Waits up to `ms` for `socket` to become readable.
bool Readable(int socket, int ms) {
    pollfd one{socket, POLLIN, 0};
    // A hang-up or socket error also counts as readable, which is how the waiting loops below
    // notice that a client has left. A time-out gives 0 and so false.
    return ::poll(&one, 1, ms) > 0;
}

// Reads the request's head, so that what follows is an answer to it.
void ReadRequestHead(SSL* ssl) {
    std::string head;
    char buffer[4096];
    // Ends at the blank line that closes the head. The size limit stops a client that never sends
    // one, and any request body is left unread.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        const int got = SSL_read(ssl, buffer, sizeof buffer);
        if (got <= 0) return;
        head.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(SSL* ssl, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // SSL_write takes its length as an int, so long answers go out in pieces of at most 65536
        // bytes. A failed write usually means the client has gone, and the caller is told by
        // false.
        const int wrote =
            SSL_write(ssl, bytes.data() + done, static_cast<int>(std::min<std::size_t>(bytes.size() - done, 1 << 16)));
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

FaultServer::FaultServer(Fault f) : fault(f) {
    const TestCertificates& certs = TestCertificates::Get();
    context = fault == Fault::OtherHostName ? MakeContext(certs.otherHostCertificatePem, certs.otherHostKeyPem)
                                            : MakeContext(certs.certificatePem, certs.keyPem);
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads back the number that
    // BaseUrl needs.
    address.sin_port = 0;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("the fault server cannot bind");
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    if (fault == Fault::Refuse) {
        // The port was just free and is closed again: a connection there is refused.
        ::close(listener);
        // Tells the destructor there is nothing to close, since the same number may by then belong
        // to another descriptor.
        listener = -1;
        return;
    }
    ::listen(listener, 16);
    // Started last, because the thread uses the listener and context set up above.
    acceptor = std::thread([this] { Accept(); });
}

FaultServer::~FaultServer() {
    // Order matters: the flag ends the accept loop, and once that thread is joined nobody adds to
    // `workers`, so the list can be walked. The context goes last because workers create their
    // sessions from it.
    stopping = true;
    if (acceptor.joinable()) acceptor.join();
    if (listener >= 0) ::close(listener);
    for (auto& worker : workers) worker.join();
    SSL_CTX_free(AsContext(context));
}

std::string FaultServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port); }

void FaultServer::Accept() {
    while (!Stopping()) {
        // A bare accept would block until the next client came and never see the stop flag; this
        // looks at it about every 20 ms.
        if (!Readable(listener, 20)) continue;
        const int socket = ::accept(listener, nullptr, nullptr);
        if (socket < 0) continue;
        ++connections;
        std::lock_guard<std::mutex> guard(lock);
        // The socket is captured by value and closed here after Serve returns, so no path inside
        // Serve or ServeTls may close it.
        workers.emplace_back([this, socket] {
            Serve(socket);
            ::close(socket);
        });
    }
}

void FaultServer::Serve(int socket) {
    switch (fault) {
    case Fault::NeverAnswer:
        while (!Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return;
    case Fault::Garbage: {
        const std::string noise = "\x16\x03\x01\xff\xff garbage that is no TLS record \x00\x01\x02";
        // Without MSG_NOSIGNAL, sending to a client that already hung up could kill the whole test
        // process with SIGPIPE.
        [[maybe_unused]] const auto sent = ::send(socket, noise.data(), noise.size(), MSG_NOSIGNAL);
        while (!Stopping() && Readable(socket, 10) == false) {}
        return;
    }
    default: ServeTls(socket);
    }
}

void FaultServer::ServeTls(int socket) {
    SSL* ssl = SSL_new(AsContext(context));
    SSL_set_fd(ssl, socket);
    // A client that rejects the certificate breaks off the handshake, so it gets no further than
    // this.
    if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        return;
    }
    ReadRequestHead(ssl);
    switch (fault) {
    case Fault::ByteASecond: {
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n{\"scores\":[{\"name\":\"slow\",\"score\":\"1\"}]}";
        // The head is 39 bytes and the body 40, so the full answer takes about 79 seconds. That is
        // far beyond a 15 second limit on the whole request, though the connection is never idle
        // for much more than a second.
        for (std::size_t i = 0; i < answer.size() && !Stopping(); ++i) {
            if (!WriteAll(ssl, answer.substr(i, 1))) break;
            for (int tick = 0; tick < 100 && !Stopping(); ++tick)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        break;
    }
    case Fault::CloseMidBody:
        // Hangs up as a server that died would: no TLS goodbye, the connection simply ends.
        WriteAll(ssl, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n{\"scores\":[{\"name\":\"cut");
        ::shutdown(socket, SHUT_RDWR);
        // Returning here skips the SSL_shutdown at the end, which would send the very goodbye this
        // fault leaves out.
        SSL_free(ssl);
        return;
    case Fault::GarbageHttp:
        // The length is passed explicitly because the text starts with a zero byte, where a plain
        // C string would already end.
        WriteAll(ssl, std::string("\x00\xff\xfe garbage\r\n\r\n\x01\x02 not an answer", 30));
        break;
    case Fault::HugeBody: {
        // A page that would parse, were it not ten megabytes long.
        std::string body = "{\"scores\":[";
        const std::string row = "{\"name\":\"big\",\"score\":\"5\",\"position\":1,\"locale\":\"fi\"},";
        while (body.size() + row.size() < HugeBodyBytes - 2) body += row;
        // Each row ends in a comma, so an empty object closes the list and keeps the JSON valid.
        // With 54-byte rows the body comes to 10485735 bytes, just under HugeBodyBytes.
        body += "{}]}";
        WriteAll(ssl, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        break;
    }
    // OtherHostName ends up here if the client accepts the certificate after all; it gets no
    // answer.
    default: break;
    }
    // Waits for the client to give up or the test to end, so the close is the client's doing.
    while (!Stopping() && !Readable(socket, 10)) {}
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

} // namespace zuno::testkit
