// The leaderboard requests end to end over HTTPS on loopback, against both storages.
#include "HttpsFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace zuno::server;
using namespace zuno::server::test;

namespace {

template <typename Kind>
class LeaderboardHttpsTest : public HttpsFixture<Kind> {
protected:
    void SetUp() override {
        ServerOptions options;
        // A rate of 0 turns the submission limit off; otherwise the many requests from one address
        // could be answered with 429.
        options.submitRate = 0;
        this->Start(options);
    }
    // A status other than 200 is recorded as a failure but does not end the test. The last
    // argument of parse turns exceptions off, so a body that is not JSON comes back as a discarded
    // value.
    nlohmann::json Page(const std::string& query) {
        const auto [status, body] = this->Get("/leaderboards/load-scores.php?" + query);
        EXPECT_EQ(status, 200) << body;
        return nlohmann::json::parse(body, nullptr, false);
    }
};

using Kinds = testing::Types<SqliteKind, PostgresKind>;
// Each TYPED_TEST of this suite runs once for SQLite and once for PostgreSQL.
TYPED_TEST_SUITE(LeaderboardHttpsTest, Kinds, KindNames);

TYPED_TEST(LeaderboardHttpsTest, ASubmissionShowsOnThePageWithItsRankAndLocale) {
    Submission s;
    // The space, &, # and + all have a meaning in a URL, so the name comes back intact only if it
    // is escaped on the way out and decoded once by the server.
    s.name = "A&B #1+";
    s.score = "1500";
    EXPECT_EQ(this->Get(s.Path()).first, 200);
    s.pid = "pid-2";
    s.name = "Bo";
    s.score = "900";
    EXPECT_EQ(this->Get(s.Path()).first, 200);

    const nlohmann::json page = this->Page("amt=5&p=0&game=zuno");
    // This stops the test on a wrong count, because the lines below index into the array.
    ASSERT_EQ(page["scores"].size(), 2u);
    const nlohmann::json& top = page["scores"][0];
    EXPECT_EQ(top["name"], "A&B #1+");
    EXPECT_EQ(top["score"], "1500"); // decimal text, as the client reads it
    EXPECT_EQ(top["level"], "7");
    EXPECT_EQ(top["position"], 1); // a JSON number
    EXPECT_EQ(top["pid"], "pid-1");
    EXPECT_EQ(top["locale"], "zz"); // loopback takes the configured default
    EXPECT_EQ(page["scores"][1]["position"], 2);

    // A rank is one more than the number of higher scores. Of 1500 and 900 only 1500 beats 1000,
    // which gives 2, and the body is that bare number.
    EXPECT_EQ(this->Get("/leaderboards/get-rank.php?score=1000&name=Bo&pid=device&game=zuno"),
              (std::pair<int, std::string>{200, "2"}));
    // A tie does not count as higher, so 1500 against the stored 1500 ranks first.
    EXPECT_EQ(this->Get("/leaderboards/get-rank.php?score=1500&name=Bo&pid=device&game=zuno").second, "1");
    // Pages count from 0: page 1 of five rows starts at the sixth, and with two rows stored it is
    // an empty list with status 200, not an error.
    EXPECT_EQ(this->Page("amt=5&p=1&game=zuno")["scores"].size(), 0u);
}

// One row of the table below: the label appears in failure messages, the path is the whole
// request, and the status is the answer expected.
struct Rejection {
    const char* label;
    std::string path;
    int status;
};

// Starts from a submission the server accepts and changes it in one place, so a refusal can only
// come from that change. Lambdas without captures convert to the plain function pointer.
Submission With(void (*change)(Submission&)) {
    Submission s;
    change(s);
    return s;
}

TYPED_TEST(LeaderboardHttpsTest, RefusesEveryBadRequestAndStoresNothing) {
    // 403 is kept for a well-formed record whose check number does not match; whatever cannot be
    // read or breaks a field rule gets 400. Several cases sit one step past a limit: 25 letters
    // against 24, amt 51 against 50. The bytes c0 af and e0 80 af are overlong spellings of a
    // slash, ed a0 80 is half a surrogate pair, and c2 85 is the control character U+0085.
    const std::vector<Rejection> cases = {
        {"bad check", With([](Submission& s) { s.check = "12345"; }).Path(), 403},
        {"check not a number", With([](Submission& s) { s.check = "abc"; }).Path(), 400},
        {"five fields", "/leaderboards/save-score.php?str=Ann,pid,7,120,5000", 400},
        {"seven fields", With([](Submission& s) { s.extra = {"x"}; }).Path(), 400},
        {"comma in name", With([](Submission& s) { s.name = "An,n"; }).Path(), 400},
        {"bad UTF-8", With([](Submission& s) { s.name = "A\xff"; }).Path(), 400},
        {"overlong UTF-8", With([](Submission& s) { s.name = "A\xc0\xaf"; }).Path(), 400},
        {"overlong 3-byte UTF-8", With([](Submission& s) { s.name = "A\xe0\x80\xaf"; }).Path(), 400},
        {"surrogate", With([](Submission& s) { s.name = "A\xed\xa0\x80"; }).Path(), 400},
        {"long name", With([](Submission& s) { s.name = std::string(25, 'x'); }).Path(), 400},
        {"empty name", With([](Submission& s) { s.name = ""; }).Path(), 400},
        {"control character", With([](Submission& s) { s.name = "A\tB"; }).Path(), 400},
        {"C1 control", With([](Submission& s) { s.name = "A\xc2\x85"; }).Path(), 400},
        {"negative score", With([](Submission& s) { s.score = "-5"; }).Path(), 400},
        {"signed score", With([](Submission& s) { s.score = "+5"; }).Path(), 400},
        {"fractional score", With([](Submission& s) { s.score = "5.5"; }).Path(), 400},
        {"huge score", With([](Submission& s) { s.score = "9223372036854775808"; }).Path(), 400},
        {"huge level", With([](Submission& s) { s.level = "99999999999999999999"; }).Path(), 400},
        {"negative level", With([](Submission& s) { s.level = "-1"; }).Path(), 400},
        {"empty player identifier", With([](Submission& s) { s.pid = ""; }).Path(), 400},
        {"empty game", With([](Submission& s) { s.game = ""; }).Path(), 400},
        {"no record", "/leaderboards/save-score.php", 400},
        {"amt 0", "/leaderboards/load-scores.php?amt=0&p=0&game=zuno", 400},
        {"amt 51", "/leaderboards/load-scores.php?amt=51&p=0&game=zuno", 400},
        {"amt text", "/leaderboards/load-scores.php?amt=five&p=0&game=zuno", 400},
        {"negative page", "/leaderboards/load-scores.php?amt=5&p=-1&game=zuno", 400},
        {"no game", "/leaderboards/load-scores.php?amt=5&p=0", 400},
        {"rank of negative score", "/leaderboards/get-rank.php?score=-1&name=a&pid=b&game=zuno", 400},
        {"rank without game", "/leaderboards/get-rank.php?score=1&name=a&pid=b", 400},
    };
    for (const Rejection& c : cases) {
        const auto [status, body] = this->Get(c.path);
        EXPECT_EQ(status, c.status) << c.label;
        // Every refusal must also explain itself with an error key in the body, not just a status.
        EXPECT_NE(body.find("\"error\""), std::string::npos) << c.label << ": " << body;
    }
    // None of the refused submissions may have left a row behind.
    EXPECT_EQ(this->server->Store().LoadPage("zuno", 50, 0).size(), 0u);
    // The case with an empty game would have been stored under that empty name, where the zuno
    // board would not show it.
    EXPECT_EQ(this->server->Store().LoadPage("", 50, 0).size(), 0u);
}

TYPED_TEST(LeaderboardHttpsTest, AcceptsTheEdgesOfEachRule) {
    const std::vector<Submission> edges = {
        With([](Submission& s) {
            // This is 31 bytes of UTF-8 but exactly 24 characters, so a limit that counted bytes
            // would refuse it.
            s.name = "ÅßÇdéfghijklmnopqrstuvw😀";
            s.pid = "a";
        }), // 24 characters, 4-byte one
        With([](Submission& s) {
            s.score = "2147483647"; // the largest the game reads
            s.level = "0";
            s.pid = "b";
        }),
        With([](Submission& s) {
            s.score = "0";
            s.pid = "c";
        }),
        With([](Submission& s) {
            s.name = "x";
            s.game = "unheard-of-game";
            s.pid = "d";
        }),
    };
    for (const Submission& s : edges) EXPECT_EQ(this->Get(s.Path()).first, 200) << s.name;
    const nlohmann::json page = this->Page("amt=50&p=0&game=zuno");
    // Four submissions were accepted, but the last went to another game, and each game has its own
    // board.
    ASSERT_EQ(page["scores"].size(), 3u);
    EXPECT_EQ(page["scores"][0]["score"], "2147483647");
    // This entry kept the default score, which puts it between the largest score and 0.
    EXPECT_EQ(page["scores"][1]["name"], "ÅßÇdéfghijklmnopqrstuvw😀");
    // A game needs no registration: its board exists from the first accepted submission.
    EXPECT_EQ(this->Page("amt=50&p=0&game=unheard-of-game")["scores"].size(), 1u);
}

TYPED_TEST(LeaderboardHttpsTest, LogsOneLinePerRequestWithoutNamesOrQueries) {
    Submission s;
    s.name = "SecretName";
    this->Get(s.Path());
    this->Get("/leaderboards/get-rank.php?score=5&name=SecretName&pid=x&game=zuno");
    // Start was given no dictionary, so this lookup is answered with 503, yet it must still be
    // logged.
    this->Get("/api/v2/entries/en_US/secretword");
    this->client.reset(); // the log line is written after the answer; closing waits for nothing else
    // The join returns only after Run has ended, so no line is still on its way when the log is
    // read. It also leaves the thread unjoinable, which makes TearDown skip its own join.
    this->server->Stop();
    this->thread.join();
    const std::string log = this->Log();
    // Log ends each entry with one newline, so three newlines mean one entry for each of the three
    // requests.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    EXPECT_EQ(log.find("SecretName"), std::string::npos) << log;
    EXPECT_EQ(log.find("secretword"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("method":"GET","path":"/leaderboards/save-score.php","status":200)"), std::string::npos)
        << log;
    // The word itself is replaced by a placeholder in the logged path, so what a player looked up
    // stays out of the log.
    EXPECT_NE(log.find(R"("path":"/api/v2/entries/en_US/:word","status":503)"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("ms":)"), std::string::npos) << log;
}

TYPED_TEST(LeaderboardHttpsTest, CollectsAnalyticsBatchesAllOrNothing) {
    // Gives the status of the answer, or -1 when the request itself failed, as Get does.
    const auto post = [&](const std::string& body) {
        const httplib::Result r = this->client->Post("/analytics/events", body, "application/x-ndjson");
        return r ? r->status : -1;
    };
    EXPECT_EQ(post("{\"event\":\"Easy\"}\n{\"event\":\"app_open\"}\n"), 200);
    // The first line is valid, but the second is not JSON, so the whole batch is refused and Hard
    // must not be stored.
    EXPECT_EQ(post("{\"event\":\"Hard\"}\nnot json\n"), 400);
    // Valid JSON is not enough: each line has to be an object.
    EXPECT_EQ(post("[1,2]\n"), 400);
    // Blank lines carry no event, and a batch without events is refused.
    EXPECT_EQ(post("\n\n"), 400);
    const std::vector<StoredEvent> events = this->server->Store().LoadEvents();
    // Only the two events of the first batch are there, in the order they were sent.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].body, "{\"event\":\"Easy\"}");
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The server stamps the time of arrival in milliseconds; a minute of tolerance allows for a
    // slow machine.
    EXPECT_NEAR(static_cast<double>(events[1].receivedAtMs), static_cast<double>(now), 60'000.0);
}

TYPED_TEST(LeaderboardHttpsTest, HealthCheckAnswers) {
    const auto [status, body] = this->Get("/healthz");
    EXPECT_EQ(status, 200);
    EXPECT_NE(body.find("\"ok\""), std::string::npos);
}

// The limit needs its own server: the suite's other servers run without one.
template <typename Kind>
class RateLimitTest : public HttpsFixture<Kind> {};
TYPED_TEST_SUITE(RateLimitTest, Kinds, KindNames);

TYPED_TEST(RateLimitTest, AnswersTooManyRequestsOnceTheBucketIsEmpty) {
    ServerOptions options;
    // At 0.001 tokens a second a new one takes 1000 seconds, so during the test only the burst of
    // three can be spent.
    options.submitRate = 0.001;
    options.submitBurst = 3;
    this->Start(options);
    Submission s;
    for (int i = 0; i < 3; ++i) {
        // A new pid each time shows that the limit goes by the address and not by the player.
        s.pid = "p" + std::to_string(i);
        EXPECT_EQ(this->Get(s.Path()).first, 200) << i;
    }
    s.pid = "late";
    // Get drops the headers, so the client is called directly to see Retry-After.
    const httplib::Result refused = this->client->Get(s.Path().c_str());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_TRUE(refused->has_header("Retry-After"));
    // The refused submission was not stored: three rows, none for the fourth.
    EXPECT_EQ(this->server->Store().LoadPage("zuno", 50, 0).size(), 3u);
    // Page loads are not limited.
    EXPECT_EQ(this->Get("/leaderboards/load-scores.php?amt=5&p=0&game=zuno").first, 200);
}

} // namespace

namespace {

class StaticFilesTest : public HttpsFixture<SqliteKind> {};

TEST_F(StaticFilesTest, ServesAFolderFromTheSameOriginBesideTheEndpoints) {
    const std::string web = folder.Path() + "/web";
    std::filesystem::create_directories(web);
    // The temporary stream closes at the end of the statement, so the page is fully written before
    // the server starts.
    std::ofstream(web + "/index.html") << "<title>Zuno</title>";
    ServerOptions options;
    options.staticDir = web;
    Start(options);
    EXPECT_EQ(Get("/index.html"), (std::pair<int, std::string>{200, "<title>Zuno</title>"}));
    // A request for the root is answered with index.html.
    EXPECT_EQ(Get("/").second, "<title>Zuno</title>");
    EXPECT_EQ(Get("/missing.js").first, 404);
    EXPECT_EQ(Get("/../../etc/passwd").first, 404) << "nothing outside the folder";
    // The endpoints still answer when a folder is served from the same origin.
    EXPECT_EQ(Get("/healthz").first, 200);
}

} // namespace

namespace {

class ForwardedLocaleTest : public HttpsFixture<SqliteKind> {
protected:
    // Submits with the given X-Forwarded-For header and reads the locale back from the store. The
    // row is found by pid because earlier calls in the same test leave theirs on the board, so
    // each call needs a new one.
    std::string LocaleAfterSubmitting(const std::string& forwardedFor, const std::string& pid) {
        Submission s;
        s.pid = pid;
        // This replaces the headers of an earlier call, so only one forwarded value is sent.
        client->set_default_headers({{"X-Forwarded-For", forwardedFor}});
        EXPECT_EQ(Get(s.Path()).first, 200);
        for (const RankedScore& row : server->Store().LoadPage("zuno", 50, 0)) {
            if (row.entry.pid == pid) return row.entry.locale;
        }
        return "missing";
    }
};

TEST_F(ForwardedLocaleTest, TheTrustedProxysForwardedAddressGivesTheCountry) {
    ServerOptions options;
    options.trustedProxy = "127.0.0.1";
    Start(options);
    EXPECT_EQ(LocaleAfterSubmitting("203.0.113.9, 8.8.8.8", "a"), "us");
    EXPECT_EQ(LocaleAfterSubmitting("10.1.1.1", "b"), "zz"); // private behind the proxy: the default
}

TEST_F(ForwardedLocaleTest, AnUntrustedPeerCannotClaimAnAddress) {
    Start();
    // With no trusted proxy set the header is ignored; the peer is loopback, so the default
    // applies.
    EXPECT_EQ(LocaleAfterSubmitting("8.8.8.8", "a"), "zz");
}

} // namespace
