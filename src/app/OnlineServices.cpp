#include "app/OnlineServices.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/EmbeddedLeaderboard.h"
#include "online/AnalyticsManager.h"
#include "online/AnalyticsSdk.h"
#include "online/OnlineSettings.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/WebHttpClient.h"
#include "platform/backends/web/WebPage.h"
#else
#include "platform/backends/curl/CurlHttpClient.h"
#endif
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/net/HttpClient.h"
#include "platform/store/Preferences.h"
#include "presentation/PreferenceKeys.h"
#include "protocol/Requests.h"

namespace zuno {

#ifdef __EMSCRIPTEN__
namespace {
// The server that sent the page answers for every service the settings leave unnamed, so one
// `zuno-server --static` serves the page and its leaderboard, definitions and analytics.
void UsePageOrigin(OnlineSettings& settings) {
    const std::string origin = WebPage::Origin();
    if (origin.empty()) return;
    if (settings.leaderboardUrl.empty()) settings.leaderboardUrl = origin;
    if (settings.dictionaryUrl.empty()) settings.dictionaryUrl = origin;
    if (settings.analyticsUrl.empty()) settings.analyticsUrl = origin + std::string(protocol::AnalyticsPath);
}
} // namespace
#endif

OnlineServices::OnlineServices(const OnlineCommandLine& line, Mode mode)
    : lockstep(mode.lockstep), playerName(line.playerName.value_or("")) {
    std::string problem;
    OnlineSettings settings = Settings::Load(Settings::DefaultFile(), &problem);
    if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!Settings::Apply(line, settings, error)) return;
    CertificatePolicy analyticsPolicy{"", settings.caFile};
#ifndef __EMSCRIPTEN__
    if (EmbeddedLeaderboard::Wanted(settings, mode.embeddedByDefault)) StartEmbedded(settings, analyticsPolicy);
#endif
    if (settings.leaderboardUrl == EmbeddedLeaderboard::Address) settings.leaderboardUrl.clear();
#ifdef __EMSCRIPTEN__
    if (!settings.offline) UsePageOrigin(settings);
#endif
    // The certificate handler of the leaderboard and dictionary requests reads its rule here.
    OnlineSettings::Current() = settings;
    AnalyticsSdk::Shared().Configure(Paths::DataDir() / "analytics", settings.offline ? "" : settings.analyticsUrl,
                                     analyticsPolicy);
#ifdef __EMSCRIPTEN__
    if (!settings.offline) {
        client = std::make_unique<WebHttpClient>();
        HttpClient::Use(client.get());
    }
#else
    if (!settings.offline) {
        client = std::make_unique<CurlHttpClient>();
        HttpClient::Use(client.get());
    }
#endif
}

OnlineServices::~OnlineServices() {
    if (HttpClient::Current() == client.get()) HttpClient::Use(nullptr);
}

#ifndef __EMSCRIPTEN__
void OnlineServices::StartEmbedded(OnlineSettings& settings, CertificatePolicy& analyticsPolicy) {
    std::string problem;
    embedded = EmbeddedLeaderboard::Start(EmbeddedLeaderboard::DefaultFolder(), settings.check, problem);
    if (!embedded) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return;
    }
    // Leaderboard and definitions share one certificate rule, and now it is the embedded server's.
    if (!settings.dictionaryUrl.empty())
        std::fprintf(stderr,
                     "zuno: the dictionary at %s is checked against the game's own leaderboard certificate; "
                     "set a leaderboard address to use it\n",
                     settings.dictionaryUrl.c_str());
    // A collector of the player's own keeps the certificate rule it was set up with.
    const bool ownCollector = !settings.analyticsUrl.empty();
    embedded->Apply(settings);
    if (!ownCollector) analyticsPolicy = {settings.pinnedKey, settings.caFile};
}
#endif

void OnlineServices::Start(Engine& engine) {
    HttpClient::PollEachFrame(engine);
    // After the frame's own poll: waits out what this frame sent. The request time-outs bound it.
    if (lockstep)
        engine.AddFrameHook([client = client.get()] {
            if (!client || HttpClient::Current() != client) return;
            while (client->InFlight() > 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                client->Poll();
            }
        });
    ConstructionScope scope(engine.scene());
    CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
    if (!playerName.empty()) Preferences::SetString(PreferenceKeys::PlayerName, playerName);
}

} // namespace zuno
