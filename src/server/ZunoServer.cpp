/*
 * Answers the game's HTTP requests by joining the score store, the dictionary, the static files
 * and the rate limiters. The constructor gives HttpServer two callbacks: Screen refuses unknown
 * paths and wrong methods, and Serve runs the handler of the route Find returns. Handlers check
 * their input first, write a 4xx through Fail and return on bad input, and only then reach the
 * store. Exceptions they let through become 503 or 500 in Serve. ClientAddress supplies the
 * address that both the limiters and the country lookup work with.
 */
#include "server/ZunoServer.h"

#include "protocol/FieldRules.h"
#include "protocol/PageRecord.h"
#include "protocol/Requests.h"
#include "server/JsonDepth.h"
#include "server/ScoreRecord.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>

namespace zuno::server {

namespace {

using Json = nlohmann::ordered_json;
using protocol::FieldRules;
using protocol::PageRecord;

constexpr std::size_t maxAnalyticsLines = 1000;
// Deeper than any event the game sends; shallow enough that nothing which walks a value recursively
// can run out of stack.
constexpr int maxEventDepth = 32;

// Invalid UTF-8 is replaced instead of raising an exception, which matters in Serve's catch
// blocks, where a second throw would escape. Without indentation, and with line breaks inside
// strings escaped, the result stays on one line.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

void Fail(HttpResponse& response, int status, const std::string& message) {
    response.status = status;
    response.SetContent(Dump(Json{{"error", message}}), "application/json");
}

// A required query parameter, or null (with a 400 written) when it is missing.
const std::string* Param(const HttpRequest& request, HttpResponse& response, std::string_view name) {
    const std::string* value = request.Param(name);
    if (!value) Fail(response, 400, "missing parameter '" + std::string(name) + "'");
    return value;
}

std::string LocaleOf(const ServerOptions& options) {
    return options.defaultLocale.empty() ? LocaleResolver::CountryFromEnvironment() : options.defaultLocale;
}

HttpServer::Settings HttpSettings(const ServerOptions& options) {
    HttpServer::Settings settings;
    settings.host = options.host;
    settings.port = options.port;
    settings.certFile = options.certFile;
    settings.keyFile = options.keyFile;
    settings.threads = options.threads;
    settings.limits = options.limits;
    // Behind a proxy the connections of many clients arrive from one address, so the limit per
    // address is raised to the overall limit unless the operator set it explicitly.
    if (!options.trustedProxy.empty() && !options.connectionsPerAddressGiven) {
        settings.limits.connectionsPerAddress = settings.limits.connections;
    }
    return settings;
}

} // namespace

ZunoServer::ZunoServer(const ServerOptions& options, std::unique_ptr<ScoreStore> store,
                       std::shared_ptr<const WordNetDictionary> dictionary, RequestLog::Sink log)
    : options(options), store(std::move(store)), dictionary(std::move(dictionary)), log(std::move(log)),
      locales({options.geoipDir, LocaleOf(options), options.trustedProxy}),
      submissionLimit(options.submitRate, options.submitBurst),
      analyticsLimit(options.submitRate, options.submitBurst) {
    if (!options.staticDir.empty()) staticFiles = std::make_unique<StaticFiles>(options.staticDir);
    HttpServer::Service service;
    // The callbacks keep this, so the server object must stay in place for as long as http can
    // call them.
    service.screen = [this](const HttpRequest& request) { return Screen(request); };
    service.serve = [this](const HttpRequest& request, HttpResponse& response) { Serve(request, response); };
    if (options.logRequests) {
        service.log = [this](const HttpRequest& request, int status, double ms) {
            // When the path is empty, the target up to its question mark is logged instead: /a?b=1
            // gives /a, and the query stays out of the log. The prefix this-> is needed because
            // plain log would name the constructor's parameter.
            this->log(RequestLog::Line(
                request.method,
                request.path.empty() ? request.target.substr(0, request.target.find('?')) : request.path, status, ms));
        };
    }
    http = std::make_unique<HttpServer>(HttpSettings(options), std::move(service));
}

ZunoServer::~ZunoServer() = default;

// A missing or damaged dictionary does not stop the server: the reason is logged and null
// returned, and Define then answers 503.
std::shared_ptr<const WordNetDictionary> ZunoServer::LoadDictionary(const std::string& directory,
                                                                    const RequestLog::Sink& log) {
    try {
        return std::make_shared<const WordNetDictionary>(directory);
    } catch (const std::exception& error) {
        log(Dump(Json{{"warning", std::string("definitions are off: ") + error.what()}}));
        return nullptr;
    }
}

// The first match wins. The prefix "/" fits ordinary paths, so the static route is considered only
// after the table; without a static folder an unmatched path gives null, which Screen turns into a
// 404.
const ZunoServer::Route* ZunoServer::Find(const HttpRequest& request) const {
    static const Route routes[] = {
        {protocol::LoadScoresPath, false, {"GET", "HEAD"}, &ZunoServer::LoadScores},
        // A submission stores a score: only GET does, never a HEAD that a crawler or proxy may send.
        {protocol::SaveScorePath, false, {"GET"}, &ZunoServer::SaveScore},
        {protocol::GetRankPath, false, {"GET", "HEAD"}, &ZunoServer::GetRank},
        {protocol::DefinitionsPrefix, true, {"GET", "HEAD"}, &ZunoServer::Define},
        {protocol::AnalyticsPath, false, {"POST"}, &ZunoServer::Collect},
        {protocol::HealthPath, false, {"GET", "HEAD"}, &ZunoServer::Health},
    };
    static const Route files = {"/", true, {"GET", "HEAD"}, &ZunoServer::StaticFile};
    for (const Route& route : routes) {
        if (route.prefix ? request.path.starts_with(route.path) : request.path == route.path) return &route;
    }
    return staticFiles ? &files : nullptr;
}

// No value means the request may go on to Serve. A known path with the wrong method gets a 405
// whose Allow header lists the route's methods, such as "GET, HEAD".
std::optional<HttpResponse> ZunoServer::Screen(const HttpRequest& request) {
    const Route* route = Find(request);
    HttpResponse response;
    if (!route) {
        Fail(response, 404, "no such request");
        return response;
    }
    for (const char* method : route->methods) {
        if (request.method == method) return std::nullopt;
    }
    std::string allowed;
    for (const char* method : route->methods) allowed += (allowed.empty() ? "" : ", ") + std::string(method);
    response.SetHeader("Allow", allowed);
    Fail(response, 405, "use " + allowed + " here");
    return response;
}

// Needs a request that Screen has let through, since the route from Find is used without a null
// test. Storage failures are caught ahead of the general case to get their own status; the details
// go to the log and the client sees a fixed message.
void ZunoServer::Serve(const HttpRequest& request, HttpResponse& response) {
    try {
        (this->*Find(request)->handler)(request, response);
    } catch (const StoreError& error) {
        log(Dump(Json{{"error", error.what()}}));
        // Starts afresh, so that headers or content the handler set before it failed do not mix
        // with the error.
        response = HttpResponse();
        Fail(response, 503, "storage unavailable");
    } catch (const std::exception& error) {
        log(Dump(Json{{"error", error.what()}}));
        response = HttpResponse();
        Fail(response, 500, "internal error");
    }
}

int ZunoServer::Bind() { return port = http->Bind(); }

void ZunoServer::Run() { http->Run(); }

void ZunoServer::Stop() { http->Stop(); }

// Passes on the peer's address and the raw header together; which of them counts is left to
// locales, which was built with the trusted proxy setting.
std::string ZunoServer::ClientAddress(const HttpRequest& request) const {
    const std::string* forwarded = request.Header("X-Forwarded-For");
    return locales.ClientAddress(request.remoteAddress, forwarded ? *forwarded : std::string());
}

// True means the 429 is already written and the caller must return at once.
bool ZunoServer::Limited(RateLimiter& limiter, const HttpRequest& request, HttpResponse& response) {
    if (limiter.Allow(ClientAddress(request))) return false;
    response.SetHeader("Retry-After", std::to_string(limiter.SecondsUntilNext()));
    Fail(response, 429, "too many requests from this address; try again later");
    return true;
}

void ZunoServer::LoadScores(const HttpRequest& request, HttpResponse& response) {
    // Each lookup runs only if the one before succeeded, so the 400 names the first missing
    // parameter and is not overwritten by a later one.
    const std::string* amtText = Param(request, response, protocol::PageAmountParam);
    const std::string* pageText = amtText ? Param(request, response, protocol::PageNumberParam) : nullptr;
    const std::string* gameText = pageText ? Param(request, response, protocol::GameParam) : nullptr;
    if (!gameText) return;
    const std::string& game = *gameText;
    const auto amount = FieldRules::ParseNonNegative(*amtText);
    // The range check also makes the later cast to int harmless. The message spells the bounds
    // out, so it must change along with the constants.
    if (!amount || *amount < FieldRules::minPageRows || *amount > FieldRules::maxPageRows) {
        return Fail(response, 400, "amt must be 1 to 50");
    }
    const auto page = FieldRules::ParseNonNegative(*pageText);
    if (!page || *page > FieldRules::maxPageNumber) return Fail(response, 400, "p must be a page number from 0");
    if (!FieldRules::IsValidToken(game)) return Fail(response, 400, "the game name is missing or malformed");
    Json rows = Json::array();
    for (const RankedScore& row : store->LoadPage(game, static_cast<int>(*amount), *page)) {
        rows.push_back({{PageRecord::Name, row.entry.name},
                        {PageRecord::Score, std::to_string(row.entry.score)},
                        {PageRecord::Level, std::to_string(row.entry.level)},
                        {PageRecord::Position, row.position},
                        {PageRecord::Pid, row.entry.pid},
                        {PageRecord::Locale, row.entry.locale}});
    }
    response.SetContent(Dump(Json{{PageRecord::Scores, std::move(rows)}}), "application/json");
}

void ZunoServer::SaveScore(const HttpRequest& request, HttpResponse& response) {
    const std::string* record = Param(request, response, protocol::RecordParam);
    if (!record) return;
    // Parsed before the limiter is asked, so a rejected record does not use up the address's
    // allowance.
    RecordCheck check = ScoreRecord::Parse(*record, options.check);
    if (!check.accepted) return Fail(response, check.status, check.error);
    if (Limited(submissionLimit, request, response)) return;
    // Set from the client's address after parsing, so it replaces any locale the parsed entry
    // held.
    check.entry.locale = locales.CountryOf(ClientAddress(request));
    const bool best = store->Submit(check.entry);
    response.SetContent(best ? "stored\n" : "kept a higher score\n", "text/plain");
}

void ZunoServer::GetRank(const HttpRequest& request, HttpResponse& response) {
    const std::string* scoreText = Param(request, response, protocol::RankScoreParam);
    const std::string* game = scoreText ? Param(request, response, protocol::GameParam) : nullptr;
    if (!game) return;
    // Zero is a valid score here; an empty result means the text did not parse, and the store is
    // not asked.
    const auto score = FieldRules::ParseNonNegative(*scoreText);
    if (!score) return Fail(response, 400, "the score must be a non-negative decimal within 64 bits");
    if (!FieldRules::IsValidToken(*game)) return Fail(response, 400, "the game name is missing or malformed");
    response.SetContent(std::to_string(store->Rank(*game, *score)), "text/plain");
}

void ZunoServer::Define(const HttpRequest& request, HttpResponse& response) {
    if (!dictionary) return Fail(response, 503, "definitions are not available on this server");
    // The route matched by this prefix, so the path is at least that long. What remains must be
    // one segment; a further slash gives a 404.
    const std::string word = request.path.substr(protocol::DefinitionsPrefix.size());
    if (word.find('/') != std::string::npos) return Fail(response, 404, "no such request");
    const std::vector<DefinitionEntry> entries = dictionary->Define(word);
    // This 404 has a title and a message in place of the error field that Fail writes, so a client
    // can tell an unknown word from an unknown path.
    if (entries.empty()) {
        response.status = 404;
        response.SetContent(Dump(Json{{"title", "No Definitions Found"},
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
    response.SetContent(Dump(answer), "application/json");
}

// Reads one JSON object per line and stores the batch as a whole: one bad line refuses it all,
// since nothing reaches the store before the last line has passed.
void ZunoServer::Collect(const HttpRequest& request, HttpResponse& response) {
    std::vector<std::string> lines;
    std::istringstream body(request.body);
    std::string line;
    while (std::getline(body, line)) {
        // getline splits at the newline alone, so a body with CRLF endings leaves a carriage
        // return on each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const std::optional<Json> event = ParseJsonWithinDepth(line, maxEventDepth);
        if (!event || !event->is_object()) {
            return Fail(response, 400,
                        "line " + std::to_string(lines.size() + 1) + " is not a JSON object nested at most 32 deep");
        }
        // Written out again from the parsed value, so the stored text is compact and has valid
        // UTF-8 whatever spacing the client used.
        lines.push_back(Dump(*event));
        // Tested after the append: 1000 events pass, and the next one gives the 413 without
        // reading the rest.
        if (lines.size() > maxAnalyticsLines) return Fail(response, 413, "at most 1000 events per batch");
    }
    if (lines.empty()) return Fail(response, 400, "the batch holds no events");
    // Asked once per batch, however many events it holds, and from a limiter separate from the one
    // for scores.
    if (Limited(analyticsLimit, request, response)) return;
    // Milliseconds since the Unix epoch by the server's clock, one value shared by the whole
    // batch.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    store->StoreEvents(lines, now);
    response.SetContent(Dump(Json{{"stored", lines.size()}}), "application/json");
}

void ZunoServer::Health(const HttpRequest&, HttpResponse& response) {
    // A read of the scores' counts through the store: a lost database or a locked table shows here as
    // a 503, for the price of one small row.
    store->Count("");
    // A missing dictionary shows as definitions false but leaves the status at ok, since scores
    // work without it.
    response.SetContent(Dump(Json{{"status", "ok"}, {"definitions", dictionary != nullptr}}), "application/json");
}

// Find returns this route only when staticFiles is set, so the pointer is not null here.
void ZunoServer::StaticFile(const HttpRequest& request, HttpResponse& response) {
    response = staticFiles->Serve(request);
}

} // namespace zuno::server
