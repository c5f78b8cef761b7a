#pragma once
#include "server/LocaleResolver.h"
#include "server/RateLimiter.h"
#include "server/RequestLog.h"
#include "server/ScoreStore.h"
#include "server/ServerOptions.h"
#include "server/WordNetDictionary.h"

#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace zuno::server {

// The service: the three leaderboard requests, definitions, the analytics collector, /healthz and
// optional static files, on cpp-httplib over HTTPS (or plain HTTP behind a TLS proxy).
class ZunoServer {
public:
    // Takes the store and an optional dictionary (without one, definitions answer 503). Throws
    // std::runtime_error when the certificate or key cannot be loaded.
    ZunoServer(const ServerOptions& options, std::unique_ptr<ScoreStore> store,
               std::shared_ptr<const WordNetDictionary> dictionary, RequestLog::Sink log = RequestLog::StandardError());
    ~ZunoServer();
    ZunoServer(const ZunoServer&) = delete;
    ZunoServer& operator=(const ZunoServer&) = delete;

    // Binds to the options' host and port (0 picks a free port); returns the port, throws on failure.
    int Bind();
    // Serves until Stop; returns once the requests in flight have been answered.
    void Run();
    // Stops accepting; Run returns after the requests in flight. Safe from any thread.
    void Stop();
    int Port() const { return port; }
    ScoreStore& Store() { return *store; }

    // The dictionary of a folder, or null (with a line on the log) when it cannot be read.
    static std::shared_ptr<const WordNetDictionary> LoadDictionary(const std::string& directory,
                                                                   const RequestLog::Sink& log);

private:
    void Route();
    void LoadScores(const httplib::Request& request, httplib::Response& response);
    void SaveScore(const httplib::Request& request, httplib::Response& response);
    void GetRank(const httplib::Request& request, httplib::Response& response);
    void Define(const httplib::Request& request, httplib::Response& response);
    void Collect(const httplib::Request& request, httplib::Response& response);
    void Health(httplib::Response& response);
    std::string ClientAddress(const httplib::Request& request) const;
    bool Limited(RateLimiter& limiter, const httplib::Request& request, httplib::Response& response);

    ServerOptions options;
    std::unique_ptr<ScoreStore> store;
    std::shared_ptr<const WordNetDictionary> dictionary;
    RequestLog::Sink log;
    LocaleResolver locales;
    RateLimiter submissionLimit;
    RateLimiter analyticsLimit;
    std::unique_ptr<httplib::Server> http;
    int port = 0;
    int listeningSocket = -1;
    std::atomic<bool> running{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> stopRequested{false};
};

} // namespace zuno::server
