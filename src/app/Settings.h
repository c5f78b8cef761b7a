#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "online/OnlineSettings.h"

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

// The settings file (settings.ini in the config folder) and the online command-line options.
class Settings {
public:
    static std::filesystem::path DefaultFile();

    // Takes the online options out of `args` (args[0] is the program) and leaves the rest for
    // the game's other options. On a bad value returns false with one line in `error`.
    static bool ExtractCommandLine(std::vector<std::string>& args, OnlineCommandLine& out, std::string& error);

    // Reads `file`, writing it with every key commented out when it does not exist yet. A bad
    // file gives one line naming the file and the key in `problem`, and settings that are
    // offline.
    static OnlineSettings Load(const std::filesystem::path& file, std::string* problem);

    // The command line over the file's settings. On a bad value returns false with `error`.
    static bool Apply(const OnlineCommandLine& line, OnlineSettings& settings, std::string& error);

    // Why `settings` cannot be used ("" when they can): which value is wrong.
    static std::string Check(const OnlineSettings& settings);

    static std::string UsageText();
    // The text of a new settings file.
    static std::string Template();
};

} // namespace zuno
