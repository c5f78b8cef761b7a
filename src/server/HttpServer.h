#pragma once
#include "server/HttpLimits.h"
#include "server/HttpMessage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct MHD_Daemon;
struct MHD_Connection;

namespace zuno::server {

// One request as the routes see it: the header and, once read, the whole body.
struct HttpRequest {
    std::string method;
    std::string target; // as sent, with the query
    std::string path;   // decoded
    HttpFields query;
    HttpFields headers;
    std::string body;
    std::string remoteAddress;

    const std::string* Param(std::string_view name) const { return HttpMessage::Find(query, name); }
    const std::string* Header(std::string_view name) const { return HttpMessage::Find(headers, name); }
};

struct HttpResponse {
    int status = 200;
    std::string body;
    HttpFields headers;
    // A file to send in place of the body, from offset for length bytes; the response owns the descriptor.
    int fileDescriptor = -1;
    std::uint64_t fileOffset = 0;
    std::uint64_t fileLength = 0;

    HttpResponse() = default;
    HttpResponse(HttpResponse&& other) noexcept;
    HttpResponse& operator=(HttpResponse&& other) noexcept;
    ~HttpResponse();
    void SetContent(std::string content, const std::string& type);
    void SetHeader(const std::string& name, const std::string& value);
};

// The event-driven HTTP/1.1 core under zuno-server: GNU libmicrohttpd with epoll and a pool of
// threads, TLS through GnuTLS. A slow or idle client holds a connection, never a thread. It reads
// the request line, header and body within the limits, refuses ambiguous framing, and hands each
// request to the service in two steps: Screen with the header alone (an answer there is sent without
// reading the body), then Serve with the body.
class HttpServer {
public:
    struct Service {
        std::function<std::optional<HttpResponse>(const HttpRequest&)> screen;
        std::function<void(const HttpRequest&, HttpResponse&)> serve;
        // Every answer the service or the limits gave, with the time from the header's end.
        std::function<void(const HttpRequest&, int status, double milliseconds)> log;
    };
    struct Settings {
        std::string host = "127.0.0.1";
        int port = 0;
        // PEM files; both empty means plain HTTP. They may be one file holding both.
        std::string certFile;
        std::string keyFile;
        int threads = 4;
        HttpLimits limits;
    };

    // Throws std::runtime_error when the certificate or key cannot be read or used.
    HttpServer(Settings settings, Service service);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens (0 picks a free port); returns the port, throws on failure. Connections wait in the
    // queue until Run.
    int Bind();
    // Serves until Stop; returns once the requests in flight have been answered.
    void Run();
    // Safe from any thread, before or during Run.
    void Stop();

    struct Connection; // per connection, for the header deadline
    struct Exchange;   // per request

private:
    static int Access(void* self, MHD_Connection* connection, const char* url, const char* method, const char* version,
                      const char* upload, std::size_t* uploadSize, void** context);
    int Respond(MHD_Connection* connection, Exchange& exchange, HttpResponse response);
    void SweepHeaderDeadlines();
    void EndRequest(Connection& state);

    Settings settings;
    Service service;
    std::string certificatePem;
    std::string keyPem;
    int listenSocket = -1;
    bool ipv6 = false;
    MHD_Daemon* daemon = nullptr;

    std::mutex mutex;
    std::condition_variable wake;
    bool stopRequested = false;
    std::atomic<bool> stopping{false};
    std::atomic<int> requestsBegun{0}; // connections between a request line and its answer
    std::mutex connectionsMutex;
    std::vector<Connection*> connections;

    friend struct HttpServerCallbacks;
};

} // namespace zuno::server
