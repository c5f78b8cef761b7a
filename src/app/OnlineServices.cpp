#include "app/OnlineServices.h"

#include <cstdio>

#include "online/AnalyticsManager.h"
#include "online/AnalyticsSdk.h"
#include "online/CustomCertificateHandler.h"
#include "online/OnlineSettings.h"
#ifndef __EMSCRIPTEN__
#include "platform/backends/curl/CurlHttpClient.h"
#endif
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/net/HttpClient.h"
#include "platform/store/Preferences.h"

namespace zuno {

OnlineServices::OnlineServices(const OnlineCommandLine& line) : playerName(line.playerName.value_or("")) {
    std::string problem;
    OnlineSettings settings = Settings::Load(Settings::DefaultFile(), &problem);
    if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!Settings::Apply(line, settings, error)) return;
    OnlineSettings::Current() = settings;
    CustomCertificateHandler::PUB_KEY = settings.pinnedKey;
    CustomCertificateHandler::CA_FILE = settings.caFile;
    AnalyticsSdk::Shared().Configure(Paths::DataDir() / "analytics", settings.offline ? "" : settings.analyticsUrl,
                                     {"", settings.caFile});
#ifndef __EMSCRIPTEN__
    // The web build has no HTTP client yet: there every request fails at once, quietly.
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
