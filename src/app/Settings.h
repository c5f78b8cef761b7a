#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "online/OnlineSettings.h"

namespace zuno {

// The settings file (settings.ini in the config folder) and the online command-line options.
class Settings {
public:
    static std::filesystem::path DefaultFile();

    // Reads `file`, writing it with every key commented out when it does not exist yet. A bad
    // file gives one line naming the file and the key in `problem`, and settings that are
    // offline.
    static OnlineSettings Load(const std::filesystem::path& file, std::string* problem);

    // The command line over the file's settings. On a bad value returns false with `error`.
    static bool Apply(const OnlineCommandLine& line, OnlineSettings& settings, std::string& error);

    // Why `settings` cannot be used ("" when they can): which value is wrong.
    static std::string Check(const OnlineSettings& settings);
    // Whether `value` may be the setting `key` (a key of the file, an option without its dashes).
    static bool Fits(const std::string& key, const std::string& value);

    // The text of a new settings file.
    static std::string Template();
};

} // namespace zuno
