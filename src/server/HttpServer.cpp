#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gnutls/gnutls.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zuno::server {

// Players connect in bursts (every client behind a balancer after a restart); the kernel caps
// this at net.core.somaxconn.
constexpr int listenBacklog = 1024;

struct HttpServer::Connection {
    int fd = -1;
    // Written on the connection's thread, read by the sweeper.
    std::atomic<std::int64_t> deadline{0}; // steady-clock nanoseconds; 0 while no header is awaited
    bool cut = false;                      // under connectionsMutex
    // Touched only on the connection's own thread.
    std::string rawTarget;
    bool requestBegun = false; // from its request line to its answer
};

struct HttpServer::Exchange {
    HttpRequest request;
    std::chrono::steady_clock::time_point headerEnd;
    bool accepted = false; // screened and reading the body
    bool overflowed = false;
    bool declaresBody = false;
    std::optional<HttpResponse> early; // the screen's answer to a request without a body
};

HttpResponse::HttpResponse(HttpResponse&& other) noexcept { *this = std::move(other); }

HttpResponse& HttpResponse::operator=(HttpResponse&& other) noexcept {
    if (this == &other) return *this;
    if (fileDescriptor >= 0) ::close(fileDescriptor);
    status = other.status;
    body = std::move(other.body);
    headers = std::move(other.headers);
    fileDescriptor = std::exchange(other.fileDescriptor, -1);
    fileOffset = other.fileOffset;
    fileLength = other.fileLength;
    return *this;
}

HttpResponse::~HttpResponse() {
    if (fileDescriptor >= 0) ::close(fileDescriptor);
}

void HttpResponse::SetContent(std::string content, const std::string& type) {
    body = std::move(content);
    SetHeader("Content-Type", type);
}

void HttpResponse::SetHeader(const std::string& name, const std::string& value) {
    for (auto& [key, existing] : headers) {
        if (HttpMessage::EqualsIgnoringCase(key, name)) {
            existing = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

namespace {

std::int64_t DeadlineAfter(int seconds) {
    return (std::chrono::steady_clock::now() + std::chrono::seconds(seconds)).time_since_epoch().count();
}

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The PEM blocks of text whose label passes the test, in order, each with its BEGIN and END lines.
template <typename Wanted>
std::string PemBlocks(const std::string& text, Wanted&& wanted) {
    std::string blocks;
    std::size_t at = 0;
    while ((at = text.find("-----BEGIN ", at)) != std::string::npos) {
        const std::size_t labelEnd = text.find("-----", at + 11);
        if (labelEnd == std::string::npos) break;
        const std::string label = text.substr(at + 11, labelEnd - at - 11);
        const std::string endLine = "-----END " + label + "-----";
        const std::size_t end = text.find(endLine, labelEnd);
        if (end == std::string::npos) break;
        if (wanted(label)) blocks += text.substr(at, end + endLine.size() - at) + "\n";
        at = end + endLine.size();
    }
    return blocks;
}

// GnuTLS says whether the pair is usable now, so a wrong file stops the start with a clear error.
void CheckKeyPair(const std::string& certificate, const std::string& key, const std::string& where) {
    gnutls_certificate_credentials_t credentials = nullptr;
    if (gnutls_certificate_allocate_credentials(&credentials) != GNUTLS_E_SUCCESS) {
        throw std::runtime_error("cannot set up TLS");
    }
    const gnutls_datum_t cert{reinterpret_cast<unsigned char*>(const_cast<char*>(certificate.data())),
                              static_cast<unsigned>(certificate.size())};
    const gnutls_datum_t privateKey{reinterpret_cast<unsigned char*>(const_cast<char*>(key.data())),
                                    static_cast<unsigned>(key.size())};
    const int result = gnutls_certificate_set_x509_key_mem(credentials, &cert, &privateKey, GNUTLS_X509_FMT_PEM);
    gnutls_certificate_free_credentials(credentials);
    if (result < 0) {
        throw std::runtime_error("cannot load the certificate " + where + " and key: " + gnutls_strerror(result));
    }
}

std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (!address) return {};
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        const auto* six = reinterpret_cast<const sockaddr_in6*>(address);
        inet_ntop(AF_INET6, &six->sin6_addr, text, sizeof text);
        // An IPv4 client on a dual-stack socket reads as its IPv4 address.
        const std::string mapped = text;
        if (mapped.starts_with("::ffff:") && mapped.find('.') != std::string::npos) return mapped.substr(7);
    }
    return text;
}

// {"error":"..."}, as the routes write their refusals; the messages are the server's own.
std::string ErrorBody(const std::string& message) {
    std::string escaped;
    for (const char c : message) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return "{\"error\":\"" + escaped + "\"}";
}

HttpResponse Refusal(int status, const std::string& message) {
    HttpResponse response;
    response.status = status;
    response.SetContent(ErrorBody(message), "application/json");
    return response;
}

MHD_Result CollectHeader(void* fields, MHD_ValueKind, const char* key, const char* value) {
    static_cast<HttpFields*>(fields)->emplace_back(key ? key : "", value ? value : "");
    return MHD_YES;
}

} // namespace

// The C callbacks libmicrohttpd calls, with the server as their closure.
struct HttpServerCallbacks {
    // Once stopping, a new connection is closed as soon as it is accepted. The library's own way to
    // stop accepting (quiescing) races with its worker threads over the listening socket when a
    // pool of them waits on epoll, and aborts the process when it loses.
    static MHD_Result Admit(void* self, const sockaddr*, socklen_t) {
        return static_cast<HttpServer*>(self)->stopping ? MHD_NO : MHD_YES;
    }

    static void NotifyConnection(void* self, MHD_Connection* connection, void** socketContext,
                                 MHD_ConnectionNotificationCode code) {
        auto& server = *static_cast<HttpServer*>(self);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* state = new HttpServer::Connection();
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            state->fd = info ? info->connect_fd : -1;
            state->deadline = DeadlineAfter(server.settings.limits.headerSeconds);
            std::lock_guard lock(server.connectionsMutex);
            server.connections.push_back(state);
            *socketContext = state;
        } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            auto* state = static_cast<HttpServer::Connection*>(*socketContext);
            if (!state) return;
            server.EndRequest(*state);
            {
                // The library closes the socket only after this returns, so the sweeper, which
                // shuts sockets down under the same lock, never touches a reused descriptor.
                std::lock_guard lock(server.connectionsMutex);
                std::erase(server.connections, state);
            }
            delete state;
            *socketContext = nullptr;
        }
    }

    static void* LogTarget(void* self, const char* uri, MHD_Connection* connection) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (info && info->socket_context) {
            auto* state = static_cast<HttpServer::Connection*>(info->socket_context);
            state->rawTarget = uri;
            if (!state->requestBegun) {
                state->requestBegun = true;
                ++static_cast<HttpServer*>(self)->requestsBegun;
            }
        }
        return nullptr;
    }

    static void Completed(void* self, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
        auto& server = *static_cast<HttpServer*>(self);
        if (auto* exchange = static_cast<HttpServer::Exchange*>(*context)) {
            delete exchange;
            *context = nullptr;
        }
        // The next request on a kept-alive connection gets the same time for its header.
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (info && info->socket_context) {
            auto* state = static_cast<HttpServer::Connection*>(info->socket_context);
            state->deadline = DeadlineAfter(server.settings.limits.headerSeconds);
            server.EndRequest(*state);
        }
    }

    static MHD_Result Access(void* self, MHD_Connection* connection, const char* url, const char* method,
                             const char* version, const char* upload, std::size_t* uploadSize, void** context) {
        return HttpServer::Access(self, connection, url, method, version, upload, uploadSize, context) == MHD_YES
                   ? MHD_YES
                   : MHD_NO;
    }
};

HttpServer::HttpServer(Settings settings, Service service)
    : settings(std::move(settings)), service(std::move(service)) {
    const Settings& s = this->settings;
    if (s.certFile.empty() != s.keyFile.empty()) throw std::runtime_error("--cert and --key go together");
    if (!s.certFile.empty()) {
        certificatePem = PemBlocks(ReadWhole(s.certFile), [](const std::string& label) {
            return label == "CERTIFICATE" || label == "X509 CERTIFICATE" || label == "TRUSTED CERTIFICATE";
        });
        keyPem =
            PemBlocks(ReadWhole(s.keyFile), [](const std::string& label) { return label.ends_with("PRIVATE KEY"); });
        if (certificatePem.empty()) throw std::runtime_error("no certificate in " + s.certFile);
        if (keyPem.empty()) throw std::runtime_error("no private key in " + s.keyFile);
        CheckKeyPair(certificatePem, keyPem, s.certFile);
    }
}

HttpServer::~HttpServer() {
    Stop();
    if (daemon) {
        MHD_stop_daemon(daemon); // which closes the listening socket
        listenSocket = -1;
    }
    if (listenSocket >= 0) ::close(listenSocket);
}

int HttpServer::Bind() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string where = settings.host + ":" + std::to_string(settings.port);
    if (getaddrinfo(settings.host.empty() ? nullptr : settings.host.c_str(), std::to_string(settings.port).c_str(),
                    &hints, &found) != 0 ||
        !found) {
        throw std::runtime_error("cannot listen on " + where + ": unknown address");
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool bound =
        fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, listenBacklog) == 0;
    ipv6 = found->ai_family == AF_INET6;
    freeaddrinfo(found);
    if (!bound) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot listen on " + where);
    }
    listenSocket = fd;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                               : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

void HttpServer::Run() {
    {
        std::lock_guard lock(mutex);
        if (stopRequested || listenSocket < 0) return;
    }
    const HttpLimits& limits = settings.limits;
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC | MHD_USE_TURBO;
    if (ipv6) flags |= MHD_USE_IPv6;
    if (!certificatePem.empty()) flags |= MHD_USE_TLS;
    // The header, the request line and a small answer share one pool per connection: room for a
    // full header and its own copy of the values, and not much more.
    const std::size_t memory = std::max<std::size_t>(limits.headerBytes + limits.requestLineBytes, 16 * 1024) * 2;
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_LISTEN_SOCKET, listenSocket, nullptr},
        {MHD_OPTION_THREAD_POOL_SIZE, settings.threads, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(memory), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, limits.connections, nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits.connectionsPerAddress, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, limits.idleSeconds, nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&HttpServerCallbacks::NotifyConnection), this},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&HttpServerCallbacks::Completed), this},
        {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&HttpServerCallbacks::LogTarget), this},
    };
    if (!certificatePem.empty()) {
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(certificatePem.c_str())});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(keyPem.c_str())});
        options.push_back(
            {MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char*>("NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2")});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    daemon = MHD_start_daemon(flags, 0, &HttpServerCallbacks::Admit, this, &HttpServerCallbacks::Access, this,
                              MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (!daemon) throw std::runtime_error("cannot start serving on port " + std::to_string(settings.port));

    std::unique_lock lock(mutex);
    const auto sweep = std::chrono::milliseconds(std::clamp(limits.headerSeconds * 1000 / 8, 50, 500));
    while (!stopRequested) {
        wake.wait_for(lock, sweep);
        lock.unlock();
        SweepHeaderDeadlines();
        lock.lock();
    }
    // No new connections; the requests already begun get their answers (within reason), then the
    // rest, idle kept-alive connections among them, are closed.
    stopping = true;
    lock.unlock();
    // A request whose first bytes came just before the stop is in flight too: give the loop a
    // moment to read them. Headers still trickling in meet their deadline meanwhile.
    bool anyOpen = false;
    {
        std::lock_guard connectionsLock(connectionsMutex);
        anyOpen = !connections.empty();
    }
    if (anyOpen) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (requestsBegun > 0 && std::chrono::steady_clock::now() < giveUp) {
        SweepHeaderDeadlines();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The library closes the listening socket it was given.
    MHD_stop_daemon(daemon);
    daemon = nullptr;
    listenSocket = -1;
}

void HttpServer::Stop() {
    std::lock_guard lock(mutex);
    stopRequested = true;
    wake.notify_all();
}

void HttpServer::EndRequest(Connection& state) {
    if (!state.requestBegun) return;
    state.requestBegun = false;
    --requestsBegun;
}

void HttpServer::SweepHeaderDeadlines() {
    const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::lock_guard lock(connectionsMutex);
    for (Connection* state : connections) {
        // Shutting the socket down wakes its thread, which then closes the connection as if the
        // client had gone: a client trickling its header a byte at a time gets no more than the limit.
        const std::int64_t deadline = state->deadline;
        if (deadline != 0 && !state->cut && now >= deadline && state->fd >= 0) {
            ::shutdown(state->fd, SHUT_RDWR);
            state->cut = true;
        }
    }
}

int HttpServer::Access(void* self, MHD_Connection* connection, const char* url, const char* method, const char* version,
                       const char* upload, std::size_t* uploadSize, void** context) {
    auto& server = *static_cast<HttpServer*>(self);
    const HttpLimits& limits = server.settings.limits;
    auto* exchange = static_cast<Exchange*>(*context);
    if (!exchange) {
        // The header is complete: the deadline is met, and the request is in flight until answered.
        exchange = new Exchange();
        *context = exchange;
        exchange->headerEnd = std::chrono::steady_clock::now();
        const MHD_ConnectionInfo* socketInfo = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        auto* state = socketInfo ? static_cast<Connection*>(socketInfo->socket_context) : nullptr;
        if (state) state->deadline = 0;
        HttpRequest& request = exchange->request;
        request.method = method ? method : "";
        request.target = state && !state->rawTarget.empty() ? state->rawTarget : (url ? url : "");
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader, &request.headers);
        const MHD_ConnectionInfo* client = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        request.remoteAddress = AddressText(client ? client->client_addr : nullptr);

        std::size_t headerBytes = 0;
        for (const auto& [name, value] : request.headers) headerBytes += name.size() + value.size() + 4;
        const std::size_t lineBytes = request.method.size() + request.target.size() + std::strlen(version) + 4;
        if (lineBytes > limits.requestLineBytes) {
            return server.Respond(connection, *exchange, Refusal(414, "the request line is too long"));
        }
        if (headerBytes > limits.headerBytes) {
            return server.Respond(connection, *exchange, Refusal(431, "the header is too large"));
        }
        if (const auto framing = HttpMessage::FramingError(request.headers)) {
            return server.Respond(connection, *exchange, Refusal(400, *framing));
        }
        const auto target = HttpMessage::ParseTarget(request.target);
        if (!target) return server.Respond(connection, *exchange, Refusal(400, "the request target is malformed"));
        exchange->declaresBody =
            request.Header("Transfer-Encoding") ||
            (request.Header("Content-Length") && std::stoull(*request.Header("Content-Length")) > 0);
        request.path = target->path;
        request.query = target->query;
        if (const std::string* length = request.Header("Content-Length")) {
            if (std::stoull(*length) > limits.bodyBytes) {
                return server.Respond(connection, *exchange, Refusal(413, "the body is too large"));
            }
        }
        if (auto answer = server.service.screen(request)) {
            // An answer queued now ends the connection after it (the library will not read past a
            // body it skipped). Only a request with a body needs that; the others keep their
            // connection and get the answer on the next call.
            if (exchange->declaresBody) return server.Respond(connection, *exchange, std::move(*answer));
            exchange->early = std::move(answer);
        }
        exchange->accepted = true;
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        // Counted piece by piece, so a chunked body is held to the limit as a declared one is.
        if (exchange->request.body.size() + *uploadSize > limits.bodyBytes) {
            exchange->overflowed = true;
            *uploadSize = 0;
            // The rest of the body is not read: the connection ends after the answer, or at once.
            if (server.Respond(connection, *exchange, Refusal(413, "the body is too large")) == MHD_YES) return MHD_YES;
            return MHD_NO;
        }
        exchange->request.body.append(upload, *uploadSize);
        *uploadSize = 0;
        return MHD_YES;
    }
    if (exchange->overflowed) return MHD_NO;
    if (exchange->early) return server.Respond(connection, *exchange, std::move(*exchange->early));
    HttpResponse response;
    server.service.serve(exchange->request, response);
    return server.Respond(connection, *exchange, std::move(response));
}

int HttpServer::Respond(MHD_Connection* connection, Exchange& exchange, HttpResponse answer) {
    MHD_Response* response = nullptr;
    if (answer.fileDescriptor >= 0) {
        response = MHD_create_response_from_fd_at_offset64(answer.fileLength, answer.fileDescriptor,
                                                           static_cast<int64_t>(answer.fileOffset));
        if (response) answer.fileDescriptor = -1; // the response closes it
    } else {
        response = MHD_create_response_from_buffer(answer.body.size(), answer.body.data(), MHD_RESPMEM_MUST_COPY);
    }
    if (!response) return MHD_NO;
    for (const auto& [name, value] : answer.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
    // A refused body is left unread, and after a stop no connection is kept.
    if (stopping || exchange.overflowed || (!exchange.accepted && exchange.declaresBody)) {
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    }
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    MHD_destroy_response(response);
    if (service.log) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - exchange.headerEnd).count();
        service.log(exchange.request, answer.status, ms);
    }
    return queued;
}

} // namespace zuno::server
