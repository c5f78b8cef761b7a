#include "app/OnlineServices.h"

#include <cstdio>

#include "online/AnalyticsManager.h"
#include "online/AnalyticsSdk.h"
#include "online/CustomCertificateHandler.h"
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
    if (settings.analyticsUrl.empty()) settings.analyticsUrl = origin + "/analytics/events";
}
} // namespace
#endif

OnlineServices::OnlineServices(const OnlineCommandLine& line) : playerName(line.playerName.value_or("")) {
    std::string problem;
    OnlineSettings settings = Settings::Load(Settings::DefaultFile(), &problem);
    if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!Settings::Apply(line, settings, error)) return;
#ifdef __EMSCRIPTEN__
    if (!settings.offline) UsePageOrigin(settings);
#endif
    OnlineSettings::Current() = settings;
    CustomCertificateHandler::PUB_KEY = settings.pinnedKey;
    CustomCertificateHandler::CA_FILE = settings.caFile;
    AnalyticsSdk::Shared().Configure(Paths::DataDir() / "analytics", settings.offline ? "" : settings.analyticsUrl,
                                     {"", settings.caFile});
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

void OnlineServices::Start(Engine& engine) {
    HttpClient::PollEachFrame(engine);
    ConstructionScope scope(engine.scene());
    CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
    if (!playerName.empty()) Preferences::SetString("PlayerName", playerName);
}

} // namespace zuno
