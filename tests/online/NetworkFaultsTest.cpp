#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FaultServer.h"
#include "OnlineWorld.h"
#include "online/AnalyticsManager.h"
#include "online/AnalyticsSdk.h"
#include "online/ScoreManager.h"
#include "online/WordDefiner.h"
#include "platform/store/Preferences.h"
#include "presentation/Appearer.h"

namespace zuno {
namespace {

using testkit::FaultServer;
using Fault = FaultServer::Fault;

// Short limits keep each fault to about a second; the game's own are longer.
constexpr HttpTimeouts FaultTimeouts{300, 1000};

std::vector<std::string> EventNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("\"name\":\"");
        if (at != std::string::npos) names.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
    }
    return names;
}

// A game's online parts, all pointed at one misbehaving server: the leaderboard, the word
// definer and the usage reporter, with a best score already stored.
struct FaultWorld : testkit::OnlineWorld {
    FaultServer faults;
    ScoreManager* manager = nullptr;
    WordDefiner* definer = nullptr;
    GameObject* definitionVisuals = nullptr;
    AnalyticsManager* reporter = nullptr;
    AnalyticsSdk& sdk = AnalyticsSdk::Shared();
    int pagesShown = 0;
    double longestFrameMs = 0;

    explicit FaultWorld(Fault fault) : OnlineWorld(FaultTimeouts), faults(fault) {
        const std::string base = faults.BaseUrl();
        manager = CreateGameObject("Leaderboard")->AddComponent<ScoreManager>();
        manager->baseUrl = base;
        manager->gameName = "zuno";
        manager->onLoaded.push_back([this] { ++pagesShown; });

        GameObject* panel = CreateGameObject("Definition");
        auto* appearer = panel->AddComponent<Appearer>();
        definitionVisuals = CreateGameObject("Visuals", &panel->transform());
        appearer->visuals = Ref(definitionVisuals);
        definer = panel->AddComponent<WordDefiner>();
        definer->baseUrl = base;
        definer->field = Ref(definitionVisuals->AddComponent<TextRenderer>());
        definer->appearer = Ref(appearer);
        definer->field->text = "before";

        sdk.Configure(dataDir / "analytics", base + "/analytics/events",
                      {"", testkit::TestCertificates::Get().caFile.string()});
        sdk.SetAnalyticsCollectionEnabled(false);
        // One batch per run: the point is what a failed one leaves, not how often it is retried.
        sdk.retrySeconds = 1000;
        reporter = CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();

        Preferences::SetInt("HiScore", 4321);
        Preferences::SetString("Identifier", "player-1");
    }
    ~FaultWorld() {
        sdk.Configure({}, {});
        sdk.SetAnalyticsCollectionEnabled(false);
        AnalyticsManager::Instance.Reset();
    }

    // Steps like the game does, timing every frame; true once nothing is left in flight.
    // Counts the frames stepped while a request was open.
    bool StepTimed(double seconds, int& framesWhileWaiting) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int quiet = 0;
        while (std::chrono::steady_clock::now() < end) {
            const auto start = std::chrono::steady_clock::now();
            world.Step();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longestFrameMs = std::max(longestFrameMs, ms);
            if (client->InFlight() > 0) {
                ++framesWhileWaiting;
                quiet = 0;
            } else if (!manager->SubmissionPending() && ++quiet > 60) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

struct FaultCase {
    const char* name;
    Fault fault;
    // The server keeps the request open until the client gives up.
    bool slow = false;
};

class NetworkFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(NetworkFaults, TheGameKeepsSteppingFailsSilentlyAndLosesNothing) {
    FaultWorld w(GetParam().fault);
    ASSERT_TRUE(
        w.StepUntil([&] { return w.reporter->dependencyStatus != AnalyticsSdk::DependencyStatus::UnavailableOther; }));
    w.reporter->LogEvent("Hard");
    w.manager->SubmitScore("Bo", 1234, 3, "player-1");
    w.manager->LoadLeaderBoards(0);
    w.definer->DefineWord("apple");

    int framesWhileWaiting = 0;
    ASSERT_TRUE(w.StepTimed(10, framesWhileWaiting)) << "requests still open after 10 s";
    std::printf("network fault %s: longest frame %.2f ms, %d frames while waiting, %d connections\n", GetParam().name,
                w.longestFrameMs, framesWhileWaiting, w.faults.Connections());

    // The frame loop went on while the server dawdled instead of waiting for it.
    if (GetParam().fault != Fault::Refuse) {
        EXPECT_GT(w.faults.Connections(), 0);
    }
    if (GetParam().slow) {
        EXPECT_GT(framesWhileWaiting, 20);
    }
    // Nothing reached the player: no page, no rank, no definition.
    EXPECT_EQ(w.pagesShown, 0);
    EXPECT_TRUE(w.manager->ScoresText().empty());
    EXPECT_TRUE(w.manager->Page().scores.empty());
    EXPECT_EQ(w.manager->LocalRank(), -1);
    EXPECT_EQ(w.definer->field->text, "before");
    EXPECT_FALSE(w.definitionVisuals->ActiveSelf());
    // Nothing stored changed, and every event waits in its file for a later batch.
    EXPECT_EQ(Preferences::GetInt("HiScore"), 4321);
    EXPECT_EQ(Preferences::GetString("Identifier"), "player-1");
    EXPECT_EQ(w.sdk.DeliveredBytes(), 0u);
    EXPECT_EQ(EventNames(w.sdk.EventsFile()), (std::vector<std::string>{"app_open", "Hard"}));
}

INSTANTIATE_TEST_SUITE_P(Table, NetworkFaults,
                         ::testing::Values(FaultCase{"Refused", Fault::Refuse},
                                           FaultCase{"AcceptedNeverAnswered", Fault::NeverAnswer, true},
                                           FaultCase{"AByteASecond", Fault::ByteASecond, true},
                                           FaultCase{"ClosedMidBody", Fault::CloseMidBody},
                                           FaultCase{"GarbageInsteadOfTls", Fault::Garbage},
                                           FaultCase{"GarbageInsteadOfHttp", Fault::GarbageHttp},
                                           FaultCase{"TenMegabyteBody", Fault::HugeBody},
                                           FaultCase{"CertificateForAnotherHost", Fault::OtherHostName}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zuno
