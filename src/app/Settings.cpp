#include "app/Settings.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "app/EmbeddedLeaderboard.h"
#include "menus/NameInput.h"
#include "online/AnalyticsSdk.h"
#include "platform/core/Paths.h"

namespace zuno {

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Without the trailing "/", so request paths can be appended as they are.
std::string BaseAddress(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

bool PositiveNumber(const std::string& text, std::int64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out > 0;
}

bool Flag(const std::string& text, bool& out) {
    if (text == "true" || text == "yes" || text == "1") return out = true, true;
    if (text == "false" || text == "no" || text == "0") return out = false, true;
    return false;
}

// Sets one key of the file; returns false when the key is unknown or its value bad.
bool SetKey(OnlineSettings& s, const std::string& key, const std::string& value) {
    if (key == "leaderboard") return s.leaderboardUrl = BaseAddress(value), true;
    if (key == "dictionary") return s.dictionaryUrl = BaseAddress(value), true;
    if (key == "analytics") return s.analyticsUrl = value, true;
    if (key == "game-name") return s.gameName = value, true;
    if (key == "pin") return s.pinnedKey = value, true;
    if (key == "ca-file") return s.caFile = value, true;
    if (key == "offline") return Flag(value, s.offline);
    if (key == "check-score-modulus") return PositiveNumber(value, s.check.scoreModulus);
    if (key == "check-multiplier") return PositiveNumber(value, s.check.multiplier);
    if (key == "check-modulus") return PositiveNumber(value, s.check.modulus);
    return false;
}

// The key whose value is wrong, or "".
std::string BadKey(const OnlineSettings& s) {
    auto badUrl = [](const std::string& url) { return !url.empty() && !AnalyticsSdk::AddressParses(url); };
    if (badUrl(s.leaderboardUrl) && s.leaderboardUrl != EmbeddedLeaderboard::Address) return "leaderboard";
    if (badUrl(s.dictionaryUrl)) return "dictionary";
    if (badUrl(s.analyticsUrl)) return "analytics";
    // The name travels inside the comma-separated score record.
    if (s.gameName.empty() || s.gameName.find(',') != std::string::npos) return "game-name";
    if (!s.pinnedKey.empty() && s.pinnedKey.rfind("sha256//", 0) != 0) return "pin";
    if (!s.caFile.empty()) {
        std::error_code status;
        if (!std::filesystem::is_regular_file(s.caFile, status)) return "ca-file";
    }
    return {};
}

} // namespace

std::filesystem::path Settings::DefaultFile() { return Paths::ConfigDir() / "settings.ini"; }

std::string Settings::Template() {
    const OnlineSettings d;
    return "# Zuno's online settings. Remove the '#' before a key to set it; the command line\n"
           "# (zuno --help) overrides this file for one run.\n"
           "#\n"
           "# The leaderboard server's base address (https only). Without it the game runs its own\n"
           "# leaderboard on this machine (in the data folder), which also answers the definitions\n"
           "# and keeps the usage events when those have no address of their own; \"embedded\" asks\n"
           "# for it by name (the bot plays without one unless asked).\n"
           "# leaderboard = https://localhost:8443\n"
           "# This game's name on the leaderboard server.\n"
           "# game-name = " +
           d.gameName +
           "\n"
           "# The leaderboard server's public key, pinned: sha256//<base64 of the key's SHA-256>.\n"
           "# pin = sha256//...\n"
           "# A PEM file of trusted roots to use instead of the system's (a server with its own root).\n"
           "# ca-file = /path/to/root.pem\n"
           "# The dictionary service's base address; without it no definition is fetched.\n"
           "# dictionary = https://localhost:8443\n"
           "# Where usage events are sent; without it they stay in the data folder.\n"
           "# analytics = https://example.net/analytics\n"
           "# true: no network request at all.\n"
           "# offline = false\n"
           "# The check-number constants; they must equal the leaderboard server's.\n"
           "# check-score-modulus = " +
           std::to_string(d.check.scoreModulus) +
           "\n"
           "# check-multiplier = " +
           std::to_string(d.check.multiplier) +
           "\n"
           "# check-modulus = " +
           std::to_string(d.check.modulus) + "\n";
}

OnlineSettings Settings::Load(const std::filesystem::path& file, std::string* problem) {
    OnlineSettings settings;
    std::error_code status;
    if (!std::filesystem::exists(file, status)) {
        std::filesystem::create_directories(file.parent_path(), status);
        std::ofstream(file) << Template();
        return settings;
    }
    std::ifstream in(file);
    if (!in) {
        if (problem) *problem = "zuno: cannot read the settings file " + file.string() + "; playing offline";
        settings.offline = true;
        return settings;
    }
    auto bad = [&](const std::string& key) {
        if (problem)
            *problem = "zuno: settings file " + file.string() + ": bad value for '" + key + "'; playing offline";
        OnlineSettings offline;
        offline.offline = true;
        return offline;
    };
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) return bad(Trim(line));
        const std::string key = Trim(line.substr(0, equals));
        if (!SetKey(settings, key, Trim(line.substr(equals + 1)))) return bad(key);
    }
    if (const std::string key = BadKey(settings); !key.empty()) return bad(key);
    return settings;
}

bool Settings::ExtractCommandLine(std::vector<std::string>& args, OnlineCommandLine& out, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string>* target = arg == "--leaderboard"   ? &out.leaderboard
                                             : arg == "--dictionary"  ? &out.dictionary
                                             : arg == "--pin"         ? &out.pin
                                             : arg == "--ca-file"     ? &out.caFile
                                             : arg == "--game-name"   ? &out.gameName
                                             : arg == "--analytics"   ? &out.analytics
                                             : arg == "--player-name" ? &out.playerName
                                                                      : nullptr;
        if (i > 0 && arg == "--offline") {
            out.offline = true;
        } else if (i > 0 && target) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "zuno: option " + arg + " needs a value";
                return false;
            }
            *target = args[++i];
        } else {
            rest.push_back(arg);
        }
    }
    // The name entry's rule, which is also the leaderboard server's.
    if (out.playerName && !NameInput::IsValidName(*out.playerName)) {
        error = "zuno: --player-name needs 1 to " + std::to_string(NameInput::MaxNameLength) +
                " characters of text without ','";
        return false;
    }
    args = std::move(rest);
    return true;
}

bool Settings::Apply(const OnlineCommandLine& line, OnlineSettings& settings, std::string& error) {
    OnlineSettings result = settings;
    if (line.leaderboard) result.leaderboardUrl = BaseAddress(*line.leaderboard);
    if (line.dictionary) result.dictionaryUrl = BaseAddress(*line.dictionary);
    if (line.analytics) result.analyticsUrl = *line.analytics;
    if (line.gameName) result.gameName = *line.gameName;
    if (line.pin) result.pinnedKey = *line.pin;
    if (line.caFile) result.caFile = *line.caFile;
    if (line.offline) result.offline = true;
    if (const std::string key = BadKey(result); !key.empty()) {
        error = "zuno: bad value for --" + key;
        return false;
    }
    settings = result;
    return true;
}

std::string Settings::Check(const OnlineSettings& settings) { return BadKey(settings); }

std::string Settings::UsageText() {
    return "online: [--leaderboard URL|embedded] [--dictionary URL] [--analytics URL] [--game-name NAME]\n"
           "        [--pin sha256//KEY] [--ca-file FILE] [--offline] [--player-name NAME]\n"
           "        (defaults from settings.ini in the config folder; without a leaderboard the game\n"
           "        runs its own, except for the bot, which asks with --leaderboard embedded)\n";
}

} // namespace zuno
