/*
 * Runs the leaderboard server inside the game's own process and points the online settings at it.
 * Wanted decides from the settings whether to do so, Start returns the object that owns the
 * running server, and Apply then copies that server's address, key and certificate into the
 * settings.
 */
#include "app/EmbeddedLeaderboard.h"

#include <exception>

#include "platform/core/Paths.h"
#include "server/EmbeddedServer.h"

namespace zuno {

// Offline wins even over the address "embedded", while `byDefault` counts when the address is
// empty.
bool EmbeddedLeaderboard::Wanted(const OnlineSettings& settings, bool byDefault) {
    if (settings.offline) return false;
    return settings.leaderboardUrl == Address || (byDefault && settings.leaderboardUrl.empty());
}

std::filesystem::path EmbeddedLeaderboard::DefaultFolder() { return Paths::DataDir() / "server"; }

std::unique_ptr<EmbeddedLeaderboard> EmbeddedLeaderboard::Start(const std::filesystem::path& folder,
                                                                const CheckConstants& check, std::string& error) {
    server::EmbeddedServer::Options options;
    options.dataDirectory = folder.string();
    options.check = check;
    try {
        // A plain `new` is needed because std::make_unique cannot reach the private constructor.
        return std::unique_ptr<EmbeddedLeaderboard>(new EmbeddedLeaderboard(server::EmbeddedServer::Start(options)));
    } catch (const std::exception& e) {
        error = "zuno: cannot start the game's own leaderboard in " + folder.string() + " (" + e.what() +
                "); playing without one";
        return nullptr;
    }
}

EmbeddedLeaderboard::EmbeddedLeaderboard(std::unique_ptr<server::EmbeddedServer> s) : server(std::move(s)) {}

// Defined here because the unique_ptr needs the complete EmbeddedServer to delete it, and the
// header only declares that class.
EmbeddedLeaderboard::~EmbeddedLeaderboard() = default;

void EmbeddedLeaderboard::Apply(OnlineSettings& settings) const {
    settings.leaderboardUrl = BaseUrl();
    if (settings.dictionaryUrl.empty()) settings.dictionaryUrl = BaseUrl();
    if (settings.analyticsUrl.empty()) settings.analyticsUrl = AnalyticsUrl();
    // These two replace what was set, even when the dictionary keeps its own address.
    settings.pinnedKey = PublicKeyPin();
    settings.caFile = CertificateFile();
}

std::string EmbeddedLeaderboard::BaseUrl() const { return server->BaseUrl(); }

const std::string& EmbeddedLeaderboard::PublicKeyPin() const { return server->PublicKeyPin(); }

const std::string& EmbeddedLeaderboard::CertificateFile() const { return server->CertificateFile(); }

} // namespace zuno
