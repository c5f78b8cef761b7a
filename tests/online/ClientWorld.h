#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "online/OnlineSettings.h"
#include "platform/backends/curl/CurlHttpClient.h"
#include "platform/core/Paths.h"
#include "platform/net/HttpClient.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {

// A headless game world whose HTTP client is the real libcurl one, polled by the frame loop, with a
// data folder of its own. Settings, certificate rule, data folder and device id are the world's
// engine's, so they start fresh with it; the server it talks to is the caller's to set up.
class ClientWorld {
public:
    explicit ClientWorld(HttpTimeouts timeouts = {}, std::uint64_t seed = 1)
        : world(seed), client(std::make_unique<CurlHttpClient>(timeouts)) {
        HttpClient::Use(client.get());
        HttpClient::PollEachFrame(world.engine());
        dataDir = std::filesystem::temp_directory_path() /
                  ("zuno-data-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        std::filesystem::remove_all(dataDir);
        Paths::SetDataDirOverride(dataDir);
    }
    ~ClientWorld() {
        Disconnect();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    ClientWorld(const ClientWorld&) = delete;
    ClientWorld& operator=(const ClientWorld&) = delete;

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

    // Takes the client away: its kept-alive connections close, so a server can then stop at once.
    void Disconnect() {
        HttpClient::Use(nullptr);
        client.reset();
    }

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
