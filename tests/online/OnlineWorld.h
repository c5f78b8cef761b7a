#pragma once
#include <cstdint>

#include "ClientWorld.h"
#include "HttpsFixture.h"
#include "online/OnlineSettings.h"

namespace zuno::testkit {

// A client world talking to a fresh HTTPS server on loopback that trusts only the test root.
class OnlineWorld : public ClientWorld {
public:
    explicit OnlineWorld(HttpTimeouts timeouts = {}, std::uint64_t seed = 1) : ClientWorld(timeouts, seed) {
        OnlineSettings::Current().leaderboardUrl = server.BaseUrl();
        OnlineSettings::Current().dictionaryUrl = server.BaseUrl();
        OnlineSettings::Current().caFile = TestCertificates::Get().caFile.string();
    }
    // The client goes before the server, so that no kept-alive connection holds the server's stop.
    ~OnlineWorld() { Disconnect(); }

    HttpsFixture server;
};

} // namespace zuno::testkit
