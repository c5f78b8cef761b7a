#include "server/ZunoServer.h"

#include "server/FieldRules.h"
#include "server/ScoreRecord.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>
#include <sys/socket.h>
#include <thread>

namespace zuno::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr int maxPageRows = 50;
constexpr std::size_t maxAnalyticsLines = 1000;
constexpr std::size_t maxRequestBody = 1 << 20;
// cpp-httplib listens with a queue of 5 connections waiting to be accepted. When more players connect
// at once, as every client behind a balancer does after a restart, the kernel drops the rest and each
// of them waits a second or more to try again. Linux caps this at net.core.somaxconn.
constexpr int listenBacklog = 1024;
// Time a request started, for its log line; each request is handled start to end on one thread.
thread_local std::chrono::steady_clock::time_point requestStart;

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

void Fail(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content(Dump(Json{{"error", message}}), "application/json");
}

// A required query parameter, or nothing (with a 400 written) when it is missing.
const std::string* Param(const httplib::Request& request, httplib::Response& response, const char* name,
                         std::string& storage) {
    if (!request.has_param(name)) {
        Fail(response, 400, std::string("missing parameter '") + name + "'");
        return nullptr;
    }
    storage = request.get_param_value(name);
    return &storage;
}

std::string LocaleOf(const ServerOptions& options) {
    return options.defaultLocale.empty() ? LocaleResolver::CountryFromEnvironment() : options.defaultLocale;
}

std::unique_ptr<httplib::Server> MakeHttp(const ServerOptions& options) {
    if (options.plainHttp && options.certFile.empty()) return std::make_unique<httplib::Server>();
    auto https = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
    if (!https->is_valid()) throw std::runtime_error("cannot load the certificate " + options.certFile + " and key");
    SSL_CTX_set_min_proto_version(https->ssl_context(), TLS1_2_VERSION);
    return https;
}

} // namespace

ZunoServer::ZunoServer(const ServerOptions& options, std::unique_ptr<ScoreStore> store,
                       std::shared_ptr<const WordNetDictionary> dictionary, RequestLog::Sink log)
    : options(options), store(std::move(store)), dictionary(std::move(dictionary)), log(std::move(log)),
      locales({options.geoipDir, LocaleOf(options), options.trustedProxy}),
      submissionLimit(options.submitRate, options.submitBurst), analyticsLimit(options.submitRate, options.submitBurst),
      http(MakeHttp(options)) {
    const int threads = options.threads;
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http->set_payload_max_length(maxRequestBody);
    // Small answers on kept-alive connections would otherwise wait out delayed acknowledgements.
    http->set_tcp_nodelay(true);
    http->set_keep_alive_timeout(3);
    // A kept-alive connection holds one of the threads until it ends, so a busy one must end now and
    // then: connections waiting for a thread get their turn after about this many requests of each,
    // not never. A new TLS handshake every hundred requests costs little.
    http->set_keep_alive_max_count(100);
    http->set_read_timeout(10);
    http->set_write_timeout(10);
    // The library's own options, and a note of the socket it will listen on so Bind can widen the queue.
    http->set_socket_options([this](int socket) {
        httplib::default_socket_options(socket);
        listeningSocket = socket;
    });
    Route();
}

ZunoServer::~ZunoServer() = default;

std::shared_ptr<const WordNetDictionary> ZunoServer::LoadDictionary(const std::string& directory,
                                                                    const RequestLog::Sink& log) {
    try {
        return std::make_shared<const WordNetDictionary>(directory);
    } catch (const std::exception& error) {
        log(Dump(Json{{"warning", std::string("definitions are off: ") + error.what()}}));
        return nullptr;
    }
}

void ZunoServer::Route() {
    http->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (options.logRequests) {
        http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart).count();
            log(RequestLog::Line(request.method, request.path, response.status, ms));
        });
    }
    http->set_exception_handler([this](const httplib::Request&, httplib::Response& response, std::exception_ptr ep) {
        std::string message = "internal error";
        int status = 500;
        try {
            std::rethrow_exception(ep);
        } catch (const StoreError& error) {
            status = 503;
            message = "storage unavailable";
            log(Dump(Json{{"error", error.what()}}));
        } catch (const std::exception& error) {
            log(Dump(Json{{"error", error.what()}}));
        }
        Fail(response, status, message);
    });
    const auto bind = [this](auto method) {
        return [this, method](const httplib::Request& q, httplib::Response& r) { (this->*method)(q, r); };
    };
    http->Get("/leaderboards/load-scores.php", bind(&ZunoServer::LoadScores));
    http->Get("/leaderboards/save-score.php", bind(&ZunoServer::SaveScore));
    http->Get("/leaderboards/get-rank.php", bind(&ZunoServer::GetRank));
    http->Get("/api/v2/entries/en_US/([^/]*)", bind(&ZunoServer::Define));
    http->Post("/analytics/events", bind(&ZunoServer::Collect));
    http->Get("/healthz", [this](const httplib::Request&, httplib::Response& r) { Health(r); });
    if (!options.staticDir.empty() && !http->set_mount_point("/", options.staticDir)) {
        throw std::runtime_error("cannot serve static files from " + options.staticDir);
    }
}

int ZunoServer::Bind() {
    const bool bound = options.port == 0 ? (port = http->bind_to_any_port(options.host)) > 0
                                         : http->bind_to_port(options.host, port = options.port);
    if (!bound) throw std::runtime_error("cannot listen on " + options.host + ":" + std::to_string(options.port));
    // Listening again on a socket that already listens changes only the length of its queue.
    if (::listen(listeningSocket, listenBacklog) != 0) {
        throw std::runtime_error("cannot widen the queue of connections on " + options.host);
    }
    return port;
}

void ZunoServer::Run() {
    running = true;
    if (!stopRequested) http->listen_after_bind();
    finished = true;
}

void ZunoServer::Stop() {
    stopRequested = true;
    if (!running) return;
    // httplib ignores a stop that comes before its loop has started; wait for the loop or its end.
    while (!http->is_running() && !finished) std::this_thread::yield();
    http->stop();
}

std::string ZunoServer::ClientAddress(const httplib::Request& request) const {
    return locales.ClientAddress(request.remote_addr, request.get_header_value("X-Forwarded-For"));
}

bool ZunoServer::Limited(RateLimiter& limiter, const httplib::Request& request, httplib::Response& response) {
    if (limiter.Allow(ClientAddress(request))) return false;
    response.set_header("Retry-After", std::to_string(limiter.SecondsUntilNext()));
    Fail(response, 429, "too many requests from this address; try again later");
    return true;
}

void ZunoServer::LoadScores(const httplib::Request& request, httplib::Response& response) {
    std::string amtText, pageText, game;
    if (!Param(request, response, "amt", amtText) || !Param(request, response, "p", pageText) ||
        !Param(request, response, "game", game)) {
        return;
    }
    const auto amount = FieldRules::ParseNonNegative(amtText);
    if (!amount || *amount < 1 || *amount > maxPageRows) return Fail(response, 400, "amt must be 1 to 50");
    const auto page = FieldRules::ParseNonNegative(pageText);
    // Past this the offset would overflow; no board is that long.
    if (!page || *page > 1'000'000'000) return Fail(response, 400, "p must be a page number from 0");
    if (!FieldRules::IsValidToken(game)) return Fail(response, 400, "the game name is missing or malformed");
    Json rows = Json::array();
    for (const RankedScore& row : store->LoadPage(game, static_cast<int>(*amount), *page)) {
        rows.push_back({{"name", row.entry.name},
                        {"score", std::to_string(row.entry.score)},
                        {"level", std::to_string(row.entry.level)},
                        {"position", row.position},
                        {"pid", row.entry.pid},
                        {"locale", row.entry.locale}});
    }
    response.set_content(Dump(Json{{"scores", std::move(rows)}}), "application/json");
}

void ZunoServer::SaveScore(const httplib::Request& request, httplib::Response& response) {
    std::string record;
    if (!Param(request, response, "str", record)) return;
    RecordCheck check = ScoreRecord::Parse(record, options.check);
    if (!check.accepted) return Fail(response, check.status, check.error);
    if (Limited(submissionLimit, request, response)) return;
    check.entry.locale = locales.CountryOf(ClientAddress(request));
    const bool best = store->Submit(check.entry);
    response.set_content(best ? "stored\n" : "kept a higher score\n", "text/plain");
}

void ZunoServer::GetRank(const httplib::Request& request, httplib::Response& response) {
    std::string scoreText, game;
    if (!Param(request, response, "score", scoreText) || !Param(request, response, "game", game)) return;
    const auto score = FieldRules::ParseNonNegative(scoreText);
    if (!score) return Fail(response, 400, "the score must be a non-negative decimal within 64 bits");
    if (!FieldRules::IsValidToken(game)) return Fail(response, 400, "the game name is missing or malformed");
    response.set_content(std::to_string(store->Rank(game, *score)), "text/plain");
}

void ZunoServer::Define(const httplib::Request& request, httplib::Response& response) {
    if (!dictionary) return Fail(response, 503, "definitions are not available on this server");
    const std::vector<DefinitionEntry> entries = dictionary->Define(request.matches[1].str());
    if (entries.empty()) {
        response.status = 404;
        response.set_content(Dump(Json{{"title", "No Definitions Found"},
                                       {"message", "Sorry, we couldn't find definitions for the word you were "
                                                   "looking for."}}),
                             "application/json");
        return;
    }
    Json answer = Json::array();
    for (const DefinitionEntry& entry : entries) {
        Json meanings = Json::array();
        for (const DefinitionEntry::Meaning& meaning : entry.meanings) {
            Json definitions = Json::array();
            for (const std::string& definition : meaning.definitions)
                definitions.push_back({{"definition", definition}});
            meanings.push_back({{"partOfSpeech", meaning.partOfSpeech}, {"definitions", std::move(definitions)}});
        }
        answer.push_back({{"word", entry.word}, {"meanings", std::move(meanings)}});
    }
    response.set_content(Dump(answer), "application/json");
}

void ZunoServer::Collect(const httplib::Request& request, httplib::Response& response) {
    std::vector<std::string> lines;
    std::istringstream body(request.body);
    std::string line;
    while (std::getline(body, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const Json event = Json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.is_object()) {
            return Fail(response, 400, "line " + std::to_string(lines.size() + 1) + " is not a JSON object");
        }
        lines.push_back(Dump(event));
        if (lines.size() > maxAnalyticsLines) return Fail(response, 413, "at most 1000 events per batch");
    }
    if (lines.empty()) return Fail(response, 400, "the batch holds no events");
    if (Limited(analyticsLimit, request, response)) return;
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    store->StoreEvents(lines, now);
    response.set_content(Dump(Json{{"stored", lines.size()}}), "application/json");
}

void ZunoServer::Health(httplib::Response& response) {
    store->Rank("", 0); // a read through the store: a lost database shows here as 503
    response.set_content(Dump(Json{{"status", "ok"}, {"definitions", dictionary != nullptr}}), "application/json");
}

} // namespace zuno::server
