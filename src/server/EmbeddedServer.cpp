#include "server/EmbeddedServer.h"

#include "server/SelfSignedCertificate.h"
#include "server/StoreFactory.h"
#include "server/ZunoServer.h"

#include <filesystem>

namespace zuno::server {

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const Options& options) {
    std::filesystem::create_directories(options.dataDirectory);
    std::unique_ptr<EmbeddedServer> embedded(new EmbeddedServer());
    embedded->certificateFile = options.dataDirectory + "/embedded-server.pem";
    embedded->pin = SelfSignedCertificate::PublicKeyPin(SelfSignedCertificate::LoadOrCreate(embedded->certificateFile));

    ServerOptions settings;
    settings.host = "127.0.0.1";
    settings.port = 0;
    settings.certFile = settings.keyFile = embedded->certificateFile;
    settings.database = "sqlite:" + options.dataDirectory + "/leaderboard.sqlite3";
    settings.wordnetDir = options.wordnetDirectory;
    settings.geoipDir = options.geoipDirectory;
    settings.defaultLocale = options.defaultLocale;
    settings.check = options.check;
    settings.threads = 4;
    // Every game process on this machine connects from loopback.
    settings.limits.connectionsPerAddress = 256;
    settings.databaseConnections = 2;
    settings.logRequests = options.logRequests;
    // Only this machine's own game processes reach it on loopback, and a bot run submits several
    // games a second: a per-address limit would drop its scores and protects nothing.
    settings.submitRate = 0;

    const RequestLog::Sink log = RequestLog::StandardError();
    embedded->server =
        std::make_unique<ZunoServer>(settings, StoreFactory::Open(settings.database, settings.databaseConnections),
                                     ZunoServer::LoadDictionary(settings.wordnetDir, log), log);
    embedded->port = embedded->server->Bind();
    embedded->thread = std::thread([server = embedded->server.get()] { server->Run(); });
    return embedded;
}

EmbeddedServer::~EmbeddedServer() {
    if (server) server->Stop();
    if (thread.joinable()) thread.join();
}

std::string EmbeddedServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port); }

} // namespace zuno::server
