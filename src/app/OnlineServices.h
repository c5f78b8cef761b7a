#pragma once
#include <memory>
#include <string>

#include "app/Settings.h"

namespace zuno {

class Engine;
class HttpClient;

// The online side of one run: reads the settings file and the command line, points the
// leaderboard, dictionary and analytics clients at their servers and, unless offline, keeps
// the HTTP client that the frame loop polls.
class OnlineServices {
public:
    // Call once the preferences (and so the config folder) are in use. A bad settings file
    // prints one line and leaves the run offline; a bad command-line value is an error.
    explicit OnlineServices(const OnlineCommandLine& line);
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }

    // Before the first scene: polls the client every frame, adds the usage reporter (it
    // survives scene loads) and stores --player-name as the player's name.
    void Start(Engine& engine);

private:
    std::unique_ptr<HttpClient> client;
    std::string error;
    std::string playerName;
};

} // namespace zuno
