#pragma once
#include <string>

#include "online/Secrets.h"

namespace zuno {

// Where the online services are and how to reach them, read from the settings file and the
// command line at start-up. Empty addresses switch the service off.
struct OnlineSettings {
    // Off until a deployment names its servers.
    std::string leaderboardUrl;
    std::string dictionaryUrl;
    std::string analyticsUrl;
    std::string gameName = "zuno";
    // The leaderboard server's key in "sha256//<base64>" form; empty: no pinning. The certificate
    // handler of the leaderboard and dictionary requests reads it here.
    std::string pinnedKey;
    // A PEM file of trusted roots instead of the system's (for those requests too).
    std::string caFile;
    CheckConstants check;
    // No request at all.
    bool offline = false;

    // The settings in force for the current engine; a new engine starts from the defaults. Needs
    // a running engine.
    static OnlineSettings& Current();
};

} // namespace zuno
