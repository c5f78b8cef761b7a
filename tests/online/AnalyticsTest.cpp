/*
 * Runs usage reporting from the logged event to the collector's answer. AnalyticsManager logs
 * through the shared AnalyticsSdk, which appends one JSON object per line to a file and posts what
 * is not yet acknowledged in batches. The tests compare that file, the count of delivered bytes
 * and the requests the server saw. The SDK must be configured before Create adds the reporter, and
 * because it outlives each test, AnalyticsWorld puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "OnlineWorld.h"
#include "online/AnalyticsManager.h"
#include "online/AnalyticsSdk.h"

namespace zuno {
namespace {

using testkit::HttpsFixture;
using testkit::OnlineWorld;

// A file that cannot be opened gives an empty list, while a line that is not valid JSON throws and
// fails the test.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.at("name").get<std::string>());
    return names;
}

struct AnalyticsWorld : OnlineWorld {
    AnalyticsManager* reporter = nullptr;
    // One object for the whole process, so settings made in one test would reach the next if the
    // destructor did not undo them.
    AnalyticsSdk& sdk = AnalyticsSdk::Shared();

    explicit AnalyticsWorld(const std::string& collector = "") {
        sdk.Configure(dataDir / "analytics", collector, {"", testkit::TestCertificates::Get().caFile.string()});
        // Starts switched off, so that finding collection on later proves the reporter did it.
        sdk.SetAnalyticsCollectionEnabled(false);
        // Refused batches are tried again without a pause, which the test that waits for three
        // requests relies on.
        sdk.retrySeconds = 0;
    }
    // Runs before the base class is torn down, so the SDK lets go of the folder and the collector
    // first. Clearing Instance keeps the next test's reporter from being taken for a second one
    // and removed.
    ~AnalyticsWorld() {
        sdk.Configure({}, {});
        sdk.SetAnalyticsCollectionEnabled(false);
        AnalyticsManager::Instance.Reset();
    }
    void Create() {
        reporter = CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
        // UnavailableOther also stands for a check that has not finished, so a check that really
        // ended with it would run into the time limit. The assertion is why Create returns void.
        ASSERT_TRUE(StepUntil(
            [this] { return reporter->dependencyStatus != AnalyticsSdk::DependencyStatus::UnavailableOther; }));
    }
};

TEST(Analytics, AWritableFolderSwitchesCollectionOnAndLogsTheAppOpening) {
    AnalyticsWorld w;
    w.Create();
    EXPECT_EQ(w.reporter->dependencyStatus, AnalyticsSdk::DependencyStatus::Available);
    EXPECT_TRUE(w.sdk.CollectionEnabled());
    w.reporter->LogEvent("Hard");
    const auto events = Lines(w.sdk.EventsFile());
    // The opening event is logged once the check succeeds, and Create waits for that, so it comes
    // before "Hard".
    EXPECT_EQ(Names(events), (std::vector<std::string>{"app_open", "Hard"}));
    for (const auto& e : events) {
        EXPECT_EQ(e.at("session"), w.sdk.SessionId());
        EXPECT_GT(e.at("time").get<double>(), 1.7e9);
    }
    EXPECT_TRUE(w.world.log().Lines().empty());
}

struct Unavailable {
    const char* name;
    std::string collector;
    // Puts a plain file where the analytics folder belongs, so the folder cannot be made.
    bool folderIsAFile;
    AnalyticsSdk::DependencyStatus status;
    const char* line;
};

// Cases print by name in test listings.
void PrintTo(const Unavailable& c, std::ostream* out) { *out << c.name; }

class AnalyticsUnavailable : public ::testing::TestWithParam<Unavailable> {};

TEST_P(AnalyticsUnavailable, LogsTheStatusAndCollectsNothing) {
    const Unavailable& c = GetParam();
    AnalyticsWorld w(c.collector);
    if (c.folderIsAFile) {
        // Has to happen before Create, which starts the check. The parent folder is made first
        // because opening a stream does not create it.
        std::filesystem::create_directories(w.dataDir);
        std::ofstream(w.dataDir / "analytics") << "not a folder";
    }
    w.Create();
    EXPECT_EQ(w.reporter->dependencyStatus, c.status);
    EXPECT_TRUE(w.world.log().Contains(c.line));
    w.reporter->LogEvent("Easy");
    // The reporter's own list still records the event; only the SDK's file goes without it.
    EXPECT_EQ(w.reporter->events, (std::vector<std::string>{"Easy"}));
    // A path below a plain file counts as not found, so this gives false in that case too and does
    // not throw.
    EXPECT_FALSE(std::filesystem::is_regular_file(w.sdk.EventsFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, AnalyticsUnavailable,
    ::testing::Values(Unavailable{"BadAddress", "ftp://collector", false,
                                  AnalyticsSdk::DependencyStatus::UnavailableInvalid,
                                  "Could not resolve all analytics dependencies: UnavailableInvalid"},
                      Unavailable{"FolderNotWritable", "", true, AnalyticsSdk::DependencyStatus::UnavailablePermission,
                                  "Could not resolve all analytics dependencies: UnavailablePermission"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Analytics, EventsSurviveACollectorThatIsDownAndALaterBatchSendsThem) {
    AnalyticsWorld w;
    const std::string collector = w.server.BaseUrl() + "/analytics/events";
    // Configured a second time because the address comes from the server, which exists only once
    // the world is built.
    w.sdk.Configure(w.dataDir / "analytics", collector, {"", testkit::TestCertificates::Get().caFile.string()});
    w.sdk.retrySeconds = 0;
    w.server.Serve("/analytics/events", HttpsFixture::Reply{503, "down"});
    w.Create();
    w.reporter->LogEvent("Hard");
    // Several batches are tried and refused; every event stays in the file, none is delivered.
    ASSERT_TRUE(w.StepUntil([&] { return w.server.Requests().size() >= 3; }));
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(w.sdk.DeliveredBytes(), 0u);
    EXPECT_EQ(Names(Lines(w.sdk.EventsFile())), (std::vector<std::string>{"app_open", "Hard"}));

    w.server.Serve("/analytics/events", HttpsFixture::Reply{200, "{}"});
    // The delivered count is compared with the size of the file: when the two are equal, no event
    // is left waiting.
    ASSERT_TRUE(w.StepUntil([&] { return w.sdk.DeliveredBytes() == std::filesystem::file_size(w.sdk.EventsFile()); }));
    const auto before = w.server.Requests().size();
    EXPECT_EQ(w.server.Requests().back().body.find("\"Hard\"") != std::string::npos, true);

    // A later event goes in a batch of its own: nothing is sent twice.
    w.reporter->LogEvent("Medium");
    ASSERT_TRUE(w.StepUntil([&] { return w.sdk.DeliveredBytes() == std::filesystem::file_size(w.sdk.EventsFile()); }));
    const auto seen = w.server.Requests();
    // Exactly one more request, so the 200 ended the retries and the new event needed a single
    // batch.
    ASSERT_EQ(seen.size(), before + 1);
    // One JSON object per line, exactly as kept in the file.
    std::istringstream body(seen.back().body);
    std::vector<nlohmann::json> last;
    for (std::string line; std::getline(body, line);) last.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].at("name"), "Medium");
    EXPECT_EQ(last[0].at("session"), w.sdk.SessionId());
    EXPECT_EQ(seen.back().method, "POST");
}

TEST(Analytics, AnUnreachableCollectorLosesNothing) {
    // A local port where no collector is expected to listen: the connection itself fails, unlike
    // the 503 above, which is an answer.
    AnalyticsWorld w("https://127.0.0.1:1/analytics");
    w.Create();
    w.reporter->LogEvent("Easy");
    w.world.Step(30);
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(w.sdk.DeliveredBytes(), 0u);
    EXPECT_EQ(Names(Lines(w.sdk.EventsFile())), (std::vector<std::string>{"app_open", "Easy"}));
}

TEST(Analytics, ASecondReporterRemovesOnlyItsComponentAndItsObjectSurvivesLoads) {
    AnalyticsWorld w;
    w.Create();
    GameObject* again = CreateGameObject("Analytics Again");
    // The references turn false when their target is destroyed, so they can be tested after the
    // step, where a raw pointer could not.
    Ref<AnalyticsManager> copy(again->AddComponent<AnalyticsManager>());
    Ref<GameObject> object(again);
    w.world.Step();
    EXPECT_FALSE(copy);
    ASSERT_TRUE(object);
    // The object keeps its mark to survive scene loads even though the component that came with it
    // is gone.
    EXPECT_TRUE(again->dontDestroyOnLoad);
    EXPECT_EQ(AnalyticsManager::Instance.Get(), w.reporter);
}

} // namespace
} // namespace zuno
