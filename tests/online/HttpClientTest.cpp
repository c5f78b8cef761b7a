/*
 * Covers the path from a request to a usable record: JSON text read into structs, a scripted
 * client that answers after a set number of polls, and the curl client talking to a local HTTPS
 * server. Requests are mostly made by a Fetcher component, whose routine sleeps until the answer
 * is there and then stores it. Nothing arrives unless the world is stepped, so the tests either
 * count frames or step until a condition holds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OnlineWorld.h"
#include "online/LeaderBoard.h"
#include "platform/backends/headless/ScriptedHttpClient.h"
#include "platform/core/Routine.h"
#include "platform/net/JsonRecord.h"

namespace zuno {
namespace {

using testkit::HttpsFixture;
using testkit::OnlineWorld;

// The defaults are values the JSON below never holds, so a member left out can be told from one
// that was read.
struct Sample {
    std::string name = "unset";
    int count = -1;
    std::vector<std::string> tags;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Sample, name, count, tags)

TEST(JsonRecord, FillsMembersByNameKeepsDefaultsAndIgnoresOthers) {
    const auto record = ReadJsonRecord<Sample>(R"({"count":3,"extra":{"x":1},"tags":["a","b"]})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "unset");
    EXPECT_EQ(record->count, 3);
    EXPECT_EQ(record->tags, (std::vector<std::string>{"a", "b"}));
}

TEST(JsonRecord, TextOfTheWrongShapeGivesNoRecord) {
    // One bad member spoils the whole record: a wrong type is not replaced by the default. A null
    // name counts as a wrong type, not as a missing member, and the last text is cut off before
    // its closing brace.
    for (const char* text : {"", "not json", "[1,2]", "42", R"({"count":"three"})", R"({"tags":"a"})",
                             R"({"name":null})", R"({"count":1)"})
        EXPECT_FALSE(ReadJsonRecord<Sample>(text)) << text;
}

TEST(JsonRecord, ALeaderboardPositionMustBeAWholeNumberInRange) {
    struct Case {
        // Raw JSON text pasted into the page, so the quoted 7 arrives as a string and the others
        // as numbers.
        const char* position;
        std::optional<std::int32_t> read;
    };
    // The accepted range is that of a 32-bit signed integer, with both ends and their outer
    // neighbours listed. 3.0 passes because it is whole. 18446744073709551615 would turn into -1
    // if simply cut to 32 bits, and the longer numbers do not fit 64 bits either, so the range has
    // to be checked before converting.
    const std::vector<Case> cases = {
        {"1", 1},
        {"-1", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"3.0", 3},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"18446744073709551615", {}},
        {"1.5", {}},
        {"1e40", {}},
        {"-1e40", {}},
        {"2147483640000000000000000000000000000", {}},
        {"\"7\"", {}},
    };
    for (const Case& c : cases) {
        const auto page =
            ReadJsonRecord<LeaderBoard>(std::string(R"({"scores":[{"name":"a","position":)") + c.position + "}]}");
        if (!c.read) {
            // A position out of range refuses the page, not just its row.
            EXPECT_FALSE(page) << c.position;
            continue;
        }
        ASSERT_TRUE(page) << c.position;
        ASSERT_EQ(page->scores.size(), 1u);
        EXPECT_EQ(page->scores[0].position, *c.read) << c.position;
        EXPECT_EQ(page->scores[0].name, "a");
    }
    // Members left out keep their defaults.
    const auto bare = ReadJsonRecord<LeaderBoard>(R"({"scores":[{}]})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->scores[0].position, 0);
}

// A component whose routine waits for one request and keeps what came back.
class Fetcher : public Component {
public:
    // Filled in the order the requests finish, which need not be the order they were started in.
    std::vector<HttpResponse> answers;
    int steps = 0;
    void Get(std::string url) { StartRoutine(Run(std::move(url))); }

private:
    // Takes the text by value so that the suspended routine owns it. A reference could point to a
    // string that is gone by the time the routine goes on.
    Routine Run(std::string url) {
        HttpRequest request;
        request.url = std::move(url);
        request.certificate.caFile = testkit::TestCertificates::Get().caFile.string();
        ++steps;
        // The routine pauses here, and the lines after it run in a later frame.
        const HttpResponse response = co_await Fetch(request);
        answers.push_back(response);
    }
};

TEST(ScriptedHttpClient, AnswersAfterTheScriptedPollsNeverOrWith404) {
    // Made before the client is set, because the setting is kept by the running engine.
    testkit::TestWorld world;
    ScriptedHttpClient client;
    HttpClient::Use(&client);
    // Links polling to the world's frames, so each Step below counts as one poll.
    HttpClient::PollEachFrame(world.engine());
    client.ScriptBody("https://x/a", "hello", 3);
    client.Script("https://x/b", {}, ScriptedHttpClient::Never);
    auto* fetcher = CreateGameObject("Fetcher")->AddComponent<Fetcher>();
    fetcher->Get("https://x/a");
    fetcher->Get("https://x/b");
    fetcher->Get("https://x/c");
    world.Step(); // poll 1: the unscripted one fails
    EXPECT_EQ(fetcher->answers.size(), 0u);
    world.Step(); // its routine resumes with the failure; poll 2
    ASSERT_EQ(fetcher->answers.size(), 1u);
    EXPECT_FALSE(fetcher->answers[0].ok);
    EXPECT_EQ(fetcher->answers[0].status, 404);
    // Poll 3 completes the scripted "hello" in the first of these two frames, and its routine
    // resumes in the second.
    world.Step(2);
    ASSERT_EQ(fetcher->answers.size(), 2u);
    EXPECT_TRUE(fetcher->answers[1].ok);
    EXPECT_EQ(fetcher->answers[1].body, "hello");
    world.Step(100);
    EXPECT_EQ(fetcher->answers.size(), 2u);
    // The request scripted as Never is still waiting after a hundred more frames.
    EXPECT_EQ(client.InFlight(), 1u);
    ASSERT_EQ(client.requests.size(), 3u);
    // Requests are listed in the order they were started, so this one is last here although it was
    // answered first.
    EXPECT_EQ(client.requests[2].url, "https://x/c");
    // The client is declared after the world and so destroyed before it; clearing the pointer
    // keeps the engine from holding a dead one.
    HttpClient::Use(nullptr);
}

TEST(CurlHttpClient, TheRoutineResumesInTheFrameLoopWithTheAnswer) {
    OnlineWorld w;
    // 201 rather than 200 shows that other success codes count as ok too.
    w.server.Serve("/hello", HttpsFixture::Reply{201, "hi"});
    auto* fetcher = CreateGameObject("Fetcher")->AddComponent<Fetcher>();
    fetcher->Get(w.server.BaseUrl() + "/hello");
    // Starting a request must not wait for the network.
    EXPECT_TRUE(fetcher->answers.empty());
    ASSERT_TRUE(w.StepUntil([&] { return !fetcher->answers.empty(); }));
    EXPECT_TRUE(fetcher->answers[0].ok);
    EXPECT_EQ(fetcher->answers[0].status, 201);
    EXPECT_EQ(fetcher->answers[0].body, "hi");
}

TEST(CurlHttpClient, AnErrorStatusIsAFailure) {
    OnlineWorld w;
    w.server.Serve("/gone", HttpsFixture::Reply{404, "nope"});
    auto* fetcher = CreateGameObject("Fetcher")->AddComponent<Fetcher>();
    fetcher->Get(w.server.BaseUrl() + "/gone");
    ASSERT_TRUE(w.StepUntil([&] { return !fetcher->answers.empty(); }));
    EXPECT_FALSE(fetcher->answers[0].ok);
    // The status is kept on a failure, so callers can tell a refusal by the server from no answer
    // at all.
    EXPECT_EQ(fetcher->answers[0].status, 404);
}

TEST(CurlHttpClient, AnAnswerUpToTheLimitArrivesWholeAndALongerOneFails) {
    OnlineWorld w;
    // Exactly at the limit and one byte past it, so a check that is off by one fails one of the
    // two.
    w.server.Serve("/full", std::string(CurlHttpClient::MaxBodyBytes, 'x'));
    w.server.Serve("/over", std::string(CurlHttpClient::MaxBodyBytes + 1, 'x'));
    auto* fetcher = CreateGameObject("Fetcher")->AddComponent<Fetcher>();
    fetcher->Get(w.server.BaseUrl() + "/full");
    fetcher->Get(w.server.BaseUrl() + "/over");
    ASSERT_TRUE(w.StepUntil([&] { return fetcher->answers.size() == 2; }));
    // Both requests run at once and either may finish first, so each answer is judged by its own
    // result and not by its place.
    for (const HttpResponse& answer : fetcher->answers) {
        if (answer.ok) {
            EXPECT_EQ(answer.body.size(), CurlHttpClient::MaxBodyBytes);
        } else {
            EXPECT_TRUE(answer.body.empty());
            EXPECT_NE(answer.error.find("longer than"), std::string::npos) << answer.error;
        }
    }
    // Exactly one must succeed; without this, two failures or two successes could slip through the
    // loop.
    EXPECT_NE(fetcher->answers[0].ok, fetcher->answers[1].ok);
}

TEST(CurlHttpClient, PlainHttpIsNeverSpoken) {
    OnlineWorld w;
    auto* fetcher = CreateGameObject("Fetcher")->AddComponent<Fetcher>();
    // Cutting five characters removes "https" and leaves "://" with the host and port, so the
    // address stays the same and only the scheme changes.
    fetcher->Get("http" + w.server.BaseUrl().substr(5) + "/hello");
    ASSERT_TRUE(w.StepUntil([&] { return !fetcher->answers.empty(); }));
    EXPECT_FALSE(fetcher->answers[0].ok);
    // Status 0 means no HTTP answer was read, and the empty request list shows that nothing
    // reached the server's handler.
    EXPECT_EQ(fetcher->answers[0].status, 0);
    EXPECT_TRUE(w.server.Requests().empty());
}

TEST(CurlHttpClient, PostsTheBodyWithItsContentType) {
    OnlineWorld w;
    w.server.Serve("/in", "ok");
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = w.server.BaseUrl() + "/in";
    request.body = R"({"events":[]})";
    request.contentType = "application/json";
    request.certificate.caFile = testkit::TestCertificates::Get().caFile.string();
    // Used without a routine: the operation is held here and asked after each frame whether it is
    // done.
    auto operation = HttpClient::Start(request);
    ASSERT_TRUE(w.StepUntil([&] { return operation->IsDone(); }));
    EXPECT_TRUE(operation->Response().ok);
    ASSERT_EQ(w.server.Requests().size(), 1u);
    EXPECT_EQ(w.server.Requests()[0].method, "POST");
    EXPECT_EQ(w.server.Requests()[0].body, R"({"events":[]})");
}

TEST(CurlHttpClient, TheDefaultTimeOutsAreFiveSecondsToConnectAndFifteenInAll) {
    const HttpTimeouts defaults;
    EXPECT_EQ(defaults.connectMs, 5000);
    EXPECT_EQ(defaults.totalMs, 15000);
}

} // namespace
} // namespace zuno
