// Everything a run sets up (preferences, network, online settings, usage reporter, folders, device
// id, log, the device's feel) belongs to the engine it was set up in: the next engine starts from
// nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/AnalyticsSdk.h"
#include "online/CustomCertificateHandler.h"
#include "online/OnlineSettings.h"
#include "platform/backends/headless/ScriptedHttpClient.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/DeviceId.h"
#include "platform/store/MemoryPreferences.h"
#include "platform/store/Preferences.h"

namespace zuno {
namespace {

namespace fs = std::filesystem;

// A folder named by process id keeps two test processes running at once out of each other's files.
// The constructor clears it first, so an id or event file left by an earlier process with the same
// number cannot be read as this run's own.
struct Scratch {
    fs::path root = fs::temp_directory_path() / ("zuno-engines-" + std::to_string(::getpid()));
    Scratch() { fs::remove_all(root); }
    ~Scratch() {
        std::error_code ignored;
        // The error code overload is used because a throw from a destructor would end the process.
        fs::remove_all(root, ignored);
    }
};

// What one engine was told, set through the game's own calls.
struct FirstEngineSetUp {
    // The engine is handed raw pointers to these two, and the sink and vibrate hook hold a
    // reference to the struct. The tests therefore declare it before the engine's scope, so that
    // it is still there when the engine goes.
    MemoryPreferences store;
    ScriptedHttpClient client;
    std::vector<std::string> logged;
    std::string deviceId;
    std::string session;
    int buzzes = 0;
};

void SetUpEverything(FirstEngineSetUp& first, const fs::path& root) {
    // The order matters here: PlayerName is set before Use and HiScore after it, so the two keys
    // land in different stores and the checks on the next engine cover both.
    Preferences::SetString("PlayerName", "ada"); // into the engine's own memory store
    Preferences::Use(&first.store);
    Preferences::SetInt("HiScore", 40);
    HttpClient::Use(&first.client);
    OnlineSettings& settings = OnlineSettings::Current();
    settings.leaderboardUrl = "https://scores.example";
    settings.pinnedKey = "sha256//first";
    settings.caFile = (root / "first.pem").string();
    settings.offline = true;
    AnalyticsSdk::Shared().Configure(root / "first" / "analytics", "https://collector.example");
    AnalyticsSdk::Shared().SetAnalyticsCollectionEnabled(true);
    first.session = AnalyticsSdk::Shared().SessionId();
    Paths::SetConfigDirOverride(root / "first" / "config");
    Paths::SetDataDirOverride(root / "first" / "data");
    // The data folder has to be overridden first, so that the id belongs to first/data and not to
    // the folder of whoever runs the test.
    first.deviceId = DeviceId::Get();
    Log::SetSink([&first](std::string_view line) { first.logged.emplace_back(line); });
    Device::SetReducedMotion(true);
    Device::SetVibrateHook([&first](int) { ++first.buzzes; });
}

TEST(EnginesOneAfterAnother, TheSecondSeesNothingTheFirstWasGiven) {
    const Scratch scratch;
    FirstEngineSetUp first;
    // Held in an optional so the test picks the moment it ends, which is after the second engine
    // exists.
    std::optional<LogCapture> outlivesItsEngine;
    {
        Engine engine;
        SetUpEverything(first, scratch.root);
        Log::Write("to the first sink");
        // From here on lines go to the capture. The line before it is the only one that reaches
        // first.logged, which the last check of the test relies on.
        outlivesItsEngine.emplace();
        Log::Write("from the first");
        ASSERT_EQ(outlivesItsEngine->Lines(), std::vector<std::string>{"from the first"});
        // The first engine really kept all of it.
        ASSERT_EQ(&Preferences::Current(), &first.store);
        ASSERT_EQ(HttpClient::Current(), &first.client);
        ASSERT_EQ(CustomCertificateHandler{}.Policy().pinnedPublicKey, "sha256//first");
        ASSERT_TRUE(AnalyticsSdk::Shared().CollectionEnabled());
        ASSERT_EQ(Paths::DataDir(), scratch.root / "first" / "data");
        ASSERT_EQ(DeviceId::Get(), first.deviceId);
        ASSERT_TRUE(Device::ReducedMotion());
        // Shows the hook is really connected, so that the unchanged count later means the second
        // engine dropped it.
        Device::Vibrate(20);
        ASSERT_EQ(first.buzzes, 1);
    }

    Engine second;
    EXPECT_NE(&Preferences::Current(), &first.store);
    EXPECT_FALSE(Preferences::HasKey("PlayerName"));
    EXPECT_FALSE(Preferences::HasKey("HiScore"));
    EXPECT_EQ(HttpClient::Current(), nullptr);
    const OnlineSettings& settings = OnlineSettings::Current();
    // A fresh object supplies the expected values, so the test still holds when a default changes.
    const OnlineSettings defaults;
    EXPECT_EQ(settings.leaderboardUrl, defaults.leaderboardUrl);
    EXPECT_EQ(settings.offline, defaults.offline);
    const CertificatePolicy policy = CustomCertificateHandler{}.Policy();
    EXPECT_EQ(policy.pinnedPublicKey, "");
    EXPECT_EQ(policy.caFile, "");
    const AnalyticsSdk& sdk = AnalyticsSdk::Shared();
    EXPECT_FALSE(sdk.CollectionEnabled());
    EXPECT_NE(sdk.SessionId(), first.session);
    EXPECT_NE(sdk.EventsFile(), scratch.root / "first" / "analytics" / "events.jsonl");
    EXPECT_NE(Paths::ConfigDir(), scratch.root / "first" / "config");
    EXPECT_NE(Paths::DataDir(), scratch.root / "first" / "data");
    // The id is read from the second engine's folder, not remembered from the first.
    Paths::SetDataDirOverride(scratch.root / "second" / "data");
    EXPECT_NE(DeviceId::Get(), first.deviceId);
    EXPECT_FALSE(Device::ReducedMotion());
    // A hook carried over would raise the count from 1 to 2.
    Device::Vibrate(20);
    EXPECT_EQ(first.buzzes, 1);

    // The first engine's sink went with it; a capture it outlived lets the second's log alone.
    LogCapture log;
    // The old capture ends while the new one is active. If ending it put back the sink it had
    // replaced, the next line would miss `log` and show up in first.logged.
    outlivesItsEngine.reset();
    Log::Write("from the second");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"from the second"});
    EXPECT_EQ(first.logged, std::vector<std::string>{"to the first sink"});
}

TEST(EnginesOneAfterAnother, BetweenTwoEnginesNothingIsKept) {
    const Scratch scratch;
    FirstEngineSetUp first;
    {
        Engine engine;
        SetUpEverything(first, scratch.root);
    }
    // No engine exists at this point, so the setters below have nowhere to keep a value. They must
    // do nothing rather than store it for the next engine.
    MemoryPreferences store;
    Preferences::Use(&store);
    Preferences::SetInt("HiScore", 7);
    EXPECT_FALSE(store.HasKey("HiScore"));
    // With no store to ask, the caller's fallback comes back: -1, neither the 7 just set nor the
    // 40 from the first engine.
    EXPECT_EQ(Preferences::GetInt("HiScore", -1), -1);
    ScriptedHttpClient client;
    HttpClient::Use(&client);
    EXPECT_EQ(HttpClient::Current(), nullptr);
    Paths::SetDataDirOverride(scratch.root / "between");
    EXPECT_NE(Paths::DataDir(), scratch.root / "between");
    EXPECT_NE(Paths::DataDir(), scratch.root / "first" / "data");
    Log::SetSink([&first](std::string_view line) { first.logged.emplace_back(line); });
    // With no engine to hold a sink, a line falls through to stderr with a newline added, so the
    // capture has to start before the write.
    testing::internal::CaptureStderr();
    Log::Write("to nobody's sink");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to nobody's sink\n");
    EXPECT_TRUE(first.logged.empty());

    // And none of it reaches the engine made next.
    Engine next;
    EXPECT_NE(&Preferences::Current(), &store);
    EXPECT_EQ(HttpClient::Current(), nullptr);
    EXPECT_NE(Paths::DataDir(), scratch.root / "between");
}

} // namespace
} // namespace zuno
