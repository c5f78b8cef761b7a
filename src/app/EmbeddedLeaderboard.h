#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "online/OnlineSettings.h"
#include "protocol/Requests.h"

namespace zuno {

namespace server {
class EmbeddedServer;
}

// The game's own leaderboard, definitions and usage collector, served from inside this process
// when no leaderboard address is set: loopback HTTPS on a port the system picks, a self-signed
// certificate made on the first run, and SQLite, all kept in one data folder. Several game
// processes may run one each on the same folder; they share the certificate and the scores.
// Destroying it stops the server.
class EmbeddedLeaderboard {
public:
    // The leaderboard address that asks for the embedded server by name, in any run mode.
    static constexpr const char* Address = "embedded";

    // Whether `settings` leave the leaderboard to this process: online, and either no address
    // (when the run mode takes the embedded server by default) or the address "embedded".
    static bool Wanted(const OnlineSettings& settings, bool byDefault);
    // Paths::DataDir()/server.
    static std::filesystem::path DefaultFolder();

    // Starts serving before it returns; on failure returns nullptr with one line in `error`.
    static std::unique_ptr<EmbeddedLeaderboard> Start(const std::filesystem::path& folder, const CheckConstants& check,
                                                      std::string& error);
    ~EmbeddedLeaderboard();
    EmbeddedLeaderboard(const EmbeddedLeaderboard&) = delete;
    EmbeddedLeaderboard& operator=(const EmbeddedLeaderboard&) = delete;

    // Points the leaderboard at this server, and the definitions and the collector too when they
    // have no address of their own. Only this server's certificate is trusted and its key pinned.
    void Apply(OnlineSettings& settings) const;

    std::string BaseUrl() const;
    std::string AnalyticsUrl() const { return BaseUrl() + std::string(protocol::AnalyticsPath); }
    const std::string& PublicKeyPin() const;
    const std::string& CertificateFile() const;

private:
    explicit EmbeddedLeaderboard(std::unique_ptr<server::EmbeddedServer> server);

    std::unique_ptr<server::EmbeddedServer> server;
};

} // namespace zuno
