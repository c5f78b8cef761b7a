#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "sceneflow/SceneNames.h"

namespace zuno {

// The online options of the command line; each one given overrides the settings file.
struct OnlineCommandLine {
    std::optional<std::string> leaderboard;
    std::optional<std::string> dictionary;
    std::optional<std::string> pin;
    std::optional<std::string> caFile;
    std::optional<std::string> gameName;
    std::optional<std::string> analytics;
    std::optional<std::string> playerName;
    bool offline = false;
};

// What the command line asks for.
struct Options {
    enum class Mode {
        Play,
        Autoplay,
        Screenshot,
        ExportSounds,
        Help,
        Version
    };
    Mode mode = Mode::Play;
    bool headless = false;
    int games = 1;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string wordsFile;  // empty: the shipped list in the content folder
    std::string contentDir; // empty: the content folder beside the executable
    std::string profileDir; // empty: the user's config folder (or $ZUNO_PROFILE)
    std::string traceFile;
    // --stop-after-turns N: the bot leaves once N turns are played (0: never).
    int stopAfterTurns = 0;
    bool sound = false; // --sound: bot games heard through the sound device (autoplay only)
    std::string screenshotFile;
    int width = 1280, height = 720;
    int autoplayTurns = 0;
    std::string exportDir;
    int quitAfterFrames = 0;                        // --frames N: quit after N drawn frames (0: play until closed)
    bool decorations = true;                        // --no-decorations: the play scene without its drifting bubbles
    float screenshotSeconds = -1;                   // --seconds S: game time between the last bot turn and the shot
    bool debug = false;                             // development aids, such as the mascot's mood keys
    std::string screenshotScene = SceneNames::Main; // --scene NAME: the scene the screenshot shows
    bool daily = false;                             // --daily: the bot plays the daily game
    std::string date;                               // --date YYYY-MM-DD: its day (empty: today in UTC)
    OnlineCommandLine online;
};

// Parses argv. On a bad option returns nullopt and sets `error` to one line for stderr.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);

// The text of `zuno --help`.
std::string UsageText();
// The text of `zuno --version`: the program's name and version.
std::string VersionText();

} // namespace zuno
