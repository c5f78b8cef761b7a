#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "HttpsFixture.h"
#include "online/CustomCertificateHandler.h"
#include "online/OnlineSettings.h"
#include "platform/backends/curl/CurlHttpClient.h"
#include "platform/core/Paths.h"
#include "platform/net/HttpClient.h"
#include "platform/store/DeviceId.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {

// A headless game world whose HTTP client is the real libcurl one, polled by the frame loop,
// talking to a fresh HTTPS server on loopback that trusts only the test root. Settings,
// certificate handler and data folder are reset for each test.
class OnlineWorld {
public:
    explicit OnlineWorld(HttpTimeouts timeouts = {}, std::uint64_t seed = 1)
        : world(seed), client(std::make_unique<CurlHttpClient>(timeouts)) {
        HttpClient::Use(client.get());
        HttpClient::PollEachFrame(world.engine());
        dataDir = std::filesystem::temp_directory_path() /
                  ("zuno-data-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        std::filesystem::remove_all(dataDir);
        Paths::SetDataDirOverride(dataDir);
        DeviceId::Reload();
        OnlineSettings::Current() = OnlineSettings{};
        OnlineSettings::Current().leaderboardUrl = server.BaseUrl();
        OnlineSettings::Current().dictionaryUrl = server.BaseUrl();
        CustomCertificateHandler::PUB_KEY.clear();
        CustomCertificateHandler::CA_FILE = TestCertificates::Get().caFile.string();
    }
    ~OnlineWorld() {
        HttpClient::Use(nullptr);
        Paths::SetDataDirOverride({});
        DeviceId::Reload();
        CustomCertificateHandler::PUB_KEY.clear();
        CustomCertificateHandler::CA_FILE.clear();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // Steps frames (letting real time pass for the network) until `done` holds; false after
    // `seconds` of real time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            world.Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Steps until no request is in flight any more.
    bool Settle(double seconds = 5) {
        return StepUntil([this] { return client->InFlight() == 0; }, seconds);
    }

    HttpsFixture server;
    TestWorld world;
    std::unique_ptr<CurlHttpClient> client;
    std::filesystem::path dataDir;

private:
    static int& Counter() {
        static int n = 0;
        return n;
    }
};

} // namespace zuno::testkit
