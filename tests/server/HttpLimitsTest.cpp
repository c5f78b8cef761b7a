// The HTTP core against hostile and careless clients, over TLS with raw bytes: ambiguous framing,
// methods a request does not take, bodies and headers past the limits, deep JSON, and connections
// that stall in their header or sit idle while others are served.
#include "HttpsFixture.h"
#include "serverkit/RawClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zuno::server;
using namespace zuno::server::test;

namespace {

// Sends hand-written request bytes to a server on SQLite and checks both the answer and what was
// stored or logged. Exchange covers cases of one request and one answer, while tests about
// streaming, stalling or counting connections hold RawClient objects themselves, since a
// connection lasts as long as its object. Limits are set in ServerOptions before Start. Several
// tests end with an ordinary request through the fixture's Get, to show that the server still
// serves others after the abuse.
class HttpLimitsTest : public HttpsFixture<SqliteKind> {
protected:
    // Sends one request on a new connection and returns the whole answer.
    std::string Exchange(const std::string& request) {
        RawClient raw(server->Port(), true);
        // Not an ASSERT, which would need a function returning void; a failed connection is
        // recorded and the exchange goes on.
        EXPECT_TRUE(raw.Connected());
        raw.Send(request);
        return raw.Read(5000);
    }
};

struct RawCase {
    const char* what;
    std::string request;
    int status;
};

TEST_F(HttpLimitsTest, AmbiguousFramingAndMethodsARequestDoesNotTakeAreRefused) {
    Start();
    Submission s;
    const std::string save = s.Path();
    // Exactly 17 bytes with the newline, which is the Content-Length 17 and the chunk size 11 in
    // hexadecimal used below. A length of 5 would cut it short and leave the rest to be read as
    // another request.
    const std::string batch = "{\"event\":\"Easy\"}\n";
    const std::vector<RawCase> cases = {
        {"two different lengths",
         "POST /analytics/events HTTP/1.1\r\nHost: a\r\nContent-Length: 17\r\nContent-Length: 5\r\n\r\n" + batch, 400},
        {"two equal lengths",
         "POST /analytics/events HTTP/1.1\r\nHost: a\r\nContent-Length: 17\r\nContent-Length: 17\r\n\r\n" + batch, 400},
        {"a length and chunks",
         "POST /analytics/events HTTP/1.1\r\nHost: a\r\nContent-Length: 17\r\nTransfer-Encoding: chunked\r\n\r\n"
         "11\r\n" +
             batch + "\r\n0\r\n\r\n",
         400},
        {"a coding other than chunked",
         "POST /analytics/events HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 400},
        {"HEAD on save-score", "HEAD " + save + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 405},
        {"POST on save-score", "POST " + save + " HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n", 405},
        {"GET on the collector", "GET /analytics/events HTTP/1.1\r\nHost: a\r\n\r\n", 405},
        {"PUT on healthz", "PUT /healthz HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n", 405},
        {"DELETE on a page", "DELETE /leaderboards/load-scores.php?amt=1&p=0&game=zuno HTTP/1.1\r\nHost: a\r\n\r\n",
         405},
        {"an encoded NUL", "GET /healthz%00.png HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"a broken escape", "GET /healthz%zz?str=Hidden%20Name HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"an unknown path", "GET /nothing-here HTTP/1.1\r\nHost: a\r\n\r\n", 404},
        {"a clear chunked batch",
         "POST /analytics/events HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n11\r\n" + batch +
             "\r\n0\r\n\r\n",
         200},
        {"HEAD on healthz", "HEAD /healthz HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 200},
    };
    for (const RawCase& c : cases) {
        const std::string answer = Exchange(c.request);
        EXPECT_EQ(RawClient::Status(answer), c.status) << c.what << "\n" << answer;
        if (c.status == 405) {
            // HTTP requires a 405 to name the methods the resource does accept.
            EXPECT_NE(answer.find("\r\nAllow: "), std::string::npos) << c.what;
        }
    }
    // Checked after all the cases, because a refusal by status alone would not prove that the
    // handler had not run.
    EXPECT_TRUE(server->Store().LoadPage("zuno", 50, 0).empty()) << "a HEAD or POST stored the score";
    // The refused batches carried the same valid event, so more than one row would mean that a
    // refused body was still processed.
    EXPECT_EQ(server->Store().LoadEvents().size(), 1u) << "only the clear batch is stored";
    EXPECT_NE(Log().find("\"status\":400"), std::string::npos);
    // The broken-escape case carries this word in its query. The search stops before the encoded
    // space, so it would find the raw and the decoded form alike.
    EXPECT_EQ(Log().find("Hidden"), std::string::npos) << "a refused request's query reached the log";
}

TEST_F(HttpLimitsTest, BodiesAndHeadersPastTheLimitsAreRefusedWhateverTheirFraming) {
    ServerOptions options;
    // Small enough to pass quickly: an event below is 1013 bytes, so the body first exceeds 65536
    // bytes at 65 events, with 65845.
    options.limits.bodyBytes = 64 * 1024;
    Start(options);
    const std::string event = "{\"event\":\"" + std::string(1000, 'x') + "\"}\n";
    std::string big;
    while (big.size() <= options.limits.bodyBytes) big += event;

    // Declared: refused from the header alone.
    const std::string declared =
        Exchange("POST /analytics/events HTTP/1.1\r\nHost: a\r\nContent-Length: " + std::to_string(big.size()) +
                 "\r\n\r\n" + big);
    EXPECT_EQ(RawClient::Status(declared), 413) << declared;

    // Chunked: counted as it comes; the server stops reading long before the body ends.
    {
        RawClient raw(server->Port(), true);
        raw.Send("POST /analytics/events HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n");
        char size[32];
        // The chunk header is the size in hexadecimal, 3f5 for the 1013 bytes of the event. The
        // line break that ends each chunk is added in the loop and is not part of the size.
        std::snprintf(size, sizeof size, "%zx\r\n", event.size());
        std::size_t sent = 0;
        while (sent < 64 * options.limits.bodyBytes && raw.Send(size + event + "\r\n")) sent += event.size();
        // The loop ends when a send fails or at 64 times the limit, 4 MiB. Stopping below that
        // shows the server gave up on the body; some overshoot is expected, because socket buffers
        // accept bytes the server has not read.
        EXPECT_LT(sent, 64 * options.limits.bodyBytes) << "the server read a chunked body 64 times the limit";
        const std::string answer = raw.Read(2000);
        // Only success is ruled out: when the server closes while the client is still writing, the
        // answer may be lost.
        EXPECT_NE(RawClient::Status(answer), 200) << answer;
    }
    EXPECT_TRUE(server->Store().LoadEvents().empty());

    // A header of many small lines: refused once past the header limit, not kept.
    {
        RawClient raw(server->Port(), true);
        raw.Send("GET /healthz HTTP/1.1\r\nHost: a\r\n");
        int lines = 0;
        while (lines < 1'000'000 && raw.Send("X-Filler-" + std::to_string(lines) + ": y\r\n")) ++lines;
        raw.Send("\r\n");
        const std::string answer = raw.Read(2000);
        EXPECT_LT(lines, 1'000'000) << "a million header lines were all read";
        const int status = RawClient::Status(answer);
        // More than one outcome is accepted, since the connection may be cut in the middle of the
        // writing before a status can be read.
        EXPECT_TRUE(status == 431 || status == 400 || status == -1) << answer.substr(0, 200);
    }
    // Just over the header limit, yet within the connection's memory: the limit itself answers 431.
    const std::string filler(options.limits.headerBytes / 2, 'y');
    const std::string heavy = Exchange("GET /healthz HTTP/1.1\r\nHost: a\r\nX-One: " + filler + "\r\nX-Two: " + filler +
                                       "\r\nX-Three: z\r\n\r\n");
    EXPECT_EQ(RawClient::Status(heavy), 431) << heavy.substr(0, 200);
    // The query alone is as long as the limit for the whole request line, so method, path and
    // version take it over.
    const std::string longLine =
        Exchange("GET /healthz?" + std::string(options.limits.requestLineBytes, 'q') + " HTTP/1.1\r\nHost: a\r\n\r\n");
    EXPECT_EQ(RawClient::Status(longLine), 414) << longLine.substr(0, 200);
    EXPECT_EQ(Get("/healthz").first, 200) << "the server is still there";
}

TEST_F(HttpLimitsTest, DeeplyNestedEventsAreRefusedWithoutHarm) {
    Start();
    const auto post = [&](const std::string& line) {
        return Exchange("POST /analytics/events HTTP/1.1\r\nHost: a\r\nContent-Length: " + std::to_string(line.size()) +
                        "\r\n\r\n" + line);
    };
    // Deep enough that a parser recursing once per level could exhaust its stack, which would take
    // down the test process along with the server.
    const std::string deep = "{\"a\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}\n";
    EXPECT_EQ(RawClient::Status(post(deep)), 400);
    // The enclosing object counts as a level too: 31 arrays make 32 levels and pass, 32 arrays
    // make 33 and are refused.
    const auto nested = [](int arrays) {
        return "{\"a\":" + std::string(static_cast<std::size_t>(arrays), '[') +
               std::string(static_cast<std::size_t>(arrays), ']') + "}\n";
    };
    EXPECT_EQ(RawClient::Status(post(nested(31))), 200) << "32 levels in all are allowed";
    EXPECT_EQ(RawClient::Status(post(nested(32))), 400) << "33 are not";
    // Only the event with 32 levels may be stored.
    EXPECT_EQ(server->Store().LoadEvents().size(), 1u);
    EXPECT_EQ(Get("/healthz").first, 200);
}

// 32 connections trickling their headers take no thread from anyone; the newcomer is answered
// while they are all still open.
TEST_F(HttpLimitsTest, ConnectionsStalledInTheirHeaderOrIdleDoNotHoldUpOthers) {
    ServerOptions options;
    // Far fewer threads than open connections, so a server that tied a thread to each connection
    // would have none left for the probes.
    options.threads = 2;
    options.limits.headerSeconds = 120; // generous: the stalled ones must still be open at the end
    options.limits.idleSeconds = 120;
    // All the connections below come from the loopback address, so the cap must lie above their
    // total.
    options.limits.connectionsPerAddress = 1000;
    Start(options);
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 500; ++i) {
        slow.push_back(std::make_unique<RawClient>(server->Port(), true));
        ASSERT_TRUE(slow.back()->Connected()) << i;
        // The header is left without its closing blank line, so the server has to keep waiting for
        // more.
        slow.back()->Send("GET /healthz HTTP/1.1\r\nHost: a\r\nX-Slow: ");
    }
    // Idle kept-alive clients: one answered request each, then nothing.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<RawClient>(server->Port(), true));
        idle.back()->Send("GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n");
        // The answer is read in full before moving on, so the connection is idle afterwards and
        // not in the middle of a request.
        ASSERT_EQ(RawClient::Status(idle.back()->Read(10000)), 200) << i;
    }
    // One more byte keeps each header unfinished while showing the server some activity.
    for (auto& s : slow) s->Send("y");
    for (int probe = 0; probe < 5; ++probe) {
        const std::string answer = Exchange("GET /healthz HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(RawClient::Status(answer), 200) << probe;
        EXPECT_EQ(Get("/leaderboards/load-scores.php?amt=5&p=0&game=zuno").first, 200);
    }
    int open = 0;
    for (auto& s : slow) open += s->ClosedByServer() ? 0 : 1;
    for (auto& s : idle) open += s->ClosedByServer() ? 0 : 1;
    // 500 stalled and 64 idle connections make 564, and all must still be open. Otherwise the
    // probes could have succeeded just because room was made for them.
    EXPECT_EQ(open, 564) << "the probes were answered only after stalled connections were dropped";
}

TEST_F(HttpLimitsTest, AHeaderTrickledPastItsTimeIsCutOffEvenThoughBytesKeepComing) {
    ServerOptions options;
    // Much shorter than the idle limit, so the two cannot be confused: a byte every 100 ms keeps
    // the connection from ever being idle for 30 s.
    options.limits.headerSeconds = 1;
    options.limits.idleSeconds = 30; // each byte comes long before this
    Start(options);
    RawClient raw(server->Port(), true);
    ASSERT_TRUE(raw.Send("GET /healthz HTTP/1.1\r\nHost: a\r\n"));
    bool cut = false;
    // A byte every 100 ms for up to 20 s: only the deadline for the whole header can end this.
    for (int i = 0; i < 200 && !cut; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A send can still succeed locally after the other side has closed, so the connection
        // state is asked as well.
        cut = !raw.Send("X") || raw.ClosedByServer();
    }
    EXPECT_TRUE(cut);
    EXPECT_EQ(Get("/healthz").first, 200);
}

TEST_F(HttpLimitsTest, ConnectionsPerAddressAreCapped) {
    ServerOptions options;
    options.limits.connectionsPerAddress = 4;
    Start(options);
    std::vector<std::unique_ptr<RawClient>> held;
    // The vector keeps these four open, which fills the cap exactly before the extra one is tried.
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawClient>(server->Port(), true));
        ASSERT_TRUE(held.back()->Connected());
    }
    RawClient extra(server->Port(), true);
    // The refusal may show at the handshake, at the send or as a missing answer, so the test fails
    // only if all three steps succeed.
    EXPECT_FALSE(extra.Connected() && extra.Send("GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n") &&
                 RawClient::Status(extra.Read(3000)) == 200)
        << "a fifth connection from one address was served";
    held.clear();
    // The server notices closed connections on its own time; without the pause the next request
    // could still be counted against the cap.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Get("/healthz").first, 200);
}

// A balancer holds many connections from its one address; the limit is for clients, not for it.
TEST_F(HttpLimitsTest, BehindATrustedProxyThePerAddressLimitAppliesOnlyWhenGiven) {
    ServerOptions options;
    options.limits.connectionsPerAddress = 4;
    // The address that the test's own connections come from, so the server takes them for the
    // proxy's.
    options.trustedProxy = "127.0.0.1";
    Start(options);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 8; ++i) {
        // Earlier connections stay open in the vector, so the last round has eight at once, twice
        // the number set above, and each must get its answer.
        held.push_back(std::make_unique<RawClient>(server->Port(), true));
        ASSERT_TRUE(held.back()->Send("GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n")) << i;
        EXPECT_EQ(RawClient::Status(held.back()->Read(5000)), 200) << i;
    }
}

} // namespace
