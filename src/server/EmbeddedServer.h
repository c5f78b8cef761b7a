#pragma once
#include "protocol/CheckNumber.h"

#include <memory>
#include <string>
#include <thread>

namespace zuno::server {

class ZunoServer;

// The game's own copy of zuno-server, run inside the game process when no leaderboard address is
// configured. It listens on 127.0.0.1 at a port the system picks, over HTTPS with a self-signed
// certificate kept in the data directory, and stores scores in SQLite there. Several game processes
// may run one each at the same time: they share the database file and the certificate. It takes
// submissions and usage events as fast as they come (no per-address limit).
//
//   auto server = EmbeddedServer::Start({.dataDirectory = dir});
//   base address: server->BaseUrl();  pinned key: server->PublicKeyPin()
//
// Destroying it stops the server: new connections are refused and the requests in flight finish.
class EmbeddedServer {
public:
    struct Options {
        // Holds leaderboard.sqlite3 and embedded-server.pem (key and certificate, readable by the user only).
        std::string dataDirectory;
        std::string wordnetDirectory = "/usr/share/wordnet";
        std::string geoipDirectory = "/usr/share/GeoIP";
        // Country of the rows this machine submits; empty takes it from LANG ("en_US.UTF-8" gives "us").
        std::string defaultLocale;
        CheckConstants check;
        bool logRequests = false;
    };

    // Starts serving before it returns. Throws std::runtime_error (or StoreError) when the data
    // directory, the database or the certificate cannot be made.
    static std::unique_ptr<EmbeddedServer> Start(const Options& options);
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    int Port() const { return port; }
    // "https://127.0.0.1:PORT", the base address for the leaderboard and definitions clients.
    std::string BaseUrl() const;
    // The certificate's public key as libcurl's CURLOPT_PINNEDPUBLICKEY takes it: "sha256//BASE64".
    const std::string& PublicKeyPin() const { return pin; }
    // The PEM file with the certificate (and key), for a client that wants to trust it as a CA file.
    const std::string& CertificateFile() const { return certificateFile; }

private:
    EmbeddedServer() = default;

    std::unique_ptr<ZunoServer> server;
    std::thread thread;
    int port = 0;
    std::string pin;
    std::string certificateFile;
};

} // namespace zuno::server
