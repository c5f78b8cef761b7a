#pragma once
#include <memory>
#include <string>

#include "app/Settings.h"
#include "platform/net/HttpRequest.h"

namespace zuno {

class Engine;
class HttpClient;
class EmbeddedLeaderboard;

// How a run mode uses the network.
struct OnlineMode {
    // No leaderboard address starts the game's own server in this process (else only the
    // address "embedded" does).
    bool embeddedByDefault = true;
    // Every request completes in the frame that started it, so that what the network answers
    // and when can change no frame of a seeded run (autoplay and screenshots).
    bool lockstep = false;
};

// The online side of one run: reads the settings file and the command line, points the
// leaderboard, dictionary and analytics clients at their servers and, unless offline, keeps
// the HTTP client that the frame loop polls.
class OnlineServices {
public:
    using Mode = OnlineMode;

    // Call once the engine is made and its preferences (and so the config and data folders) are in
    // use: the settings, the client in use and the usage reporter are that engine's. A bad settings
    // file prints one line and leaves the run offline; a bad command-line value is an error.
    explicit OnlineServices(const OnlineCommandLine& line, Mode mode = {});
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }

    // Before the first scene: polls the client every frame, adds the usage reporter (it
    // survives scene loads) and stores --player-name as the player's name.
    void Start(Engine& engine);

    // The game's own server when this run uses it, else nullptr (always in the browser).
#ifndef __EMSCRIPTEN__
    const EmbeddedLeaderboard* Embedded() const { return embedded.get(); }
#else
    const EmbeddedLeaderboard* Embedded() const { return nullptr; }
#endif

private:
#ifndef __EMSCRIPTEN__
    void StartEmbedded(OnlineSettings& settings, CertificatePolicy& analyticsPolicy);

    // Declared first so that it stops after the client that talks to it.
    std::unique_ptr<EmbeddedLeaderboard> embedded;
#endif
    std::unique_ptr<HttpClient> client;
    bool lockstep = false;
    std::string error;
    std::string playerName;
};

} // namespace zuno
