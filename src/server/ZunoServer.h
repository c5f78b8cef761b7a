#pragma once
#include "server/HttpServer.h"
#include "server/LocaleResolver.h"
#include "server/RateLimiter.h"
#include "server/RequestLog.h"
#include "server/ScoreStore.h"
#include "server/ServerOptions.h"
#include "server/StaticFiles.h"
#include "server/WordNetDictionary.h"

#include <atomic>
#include <memory>
#include <string>

namespace zuno::server {

// The service: the three leaderboard requests, definitions, the analytics collector, /healthz and
// optional static files, on the event-driven HttpServer over HTTPS (or plain HTTP behind a TLS proxy).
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
    using Handler = void (ZunoServer::*)(const HttpRequest&, HttpResponse&);
    struct Route {
        std::string_view path;
        bool prefix; // the path ends in a variable part, as a definition's word
        std::initializer_list<const char*> methods;
        Handler handler;
    };
    const Route* Find(const HttpRequest& request) const;
    std::optional<HttpResponse> Screen(const HttpRequest& request);
    void Serve(const HttpRequest& request, HttpResponse& response);
    void LoadScores(const HttpRequest& request, HttpResponse& response);
    void SaveScore(const HttpRequest& request, HttpResponse& response);
    void GetRank(const HttpRequest& request, HttpResponse& response);
    void Define(const HttpRequest& request, HttpResponse& response);
    void Collect(const HttpRequest& request, HttpResponse& response);
    void Health(const HttpRequest& request, HttpResponse& response);
    void StaticFile(const HttpRequest& request, HttpResponse& response);
    std::string ClientAddress(const HttpRequest& request) const;
    bool Limited(RateLimiter& limiter, const HttpRequest& request, HttpResponse& response);

    ServerOptions options;
    std::unique_ptr<ScoreStore> store;
    std::shared_ptr<const WordNetDictionary> dictionary;
    RequestLog::Sink log;
    LocaleResolver locales;
    RateLimiter submissionLimit;
    RateLimiter analyticsLimit;
    std::unique_ptr<StaticFiles> staticFiles;
    std::unique_ptr<HttpServer> http;
    int port = 0;
};

} // namespace zuno::server
