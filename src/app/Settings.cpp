/*
 * Builds the online settings from the settings file and then lays the command line over them. Load
 * parses the file through the keys DeclareKeys registers, and Apply copies in the options that
 * were given. Both end in Check, which puts each text value through Fits, so file and command line
 * obey the same rules. They fail differently: Load falls back to default settings that are
 * offline, while Apply refuses and leaves the caller's settings alone. A new text key needs its
 * place in DeclareKeys, Fits and Check, and in Apply if the command line may set it.
 */
#include "app/Settings.h"

#include <fstream>
#include <limits>
#include <memory>
#include <system_error>

#include "app/EmbeddedLeaderboard.h"
#include "cli/CommandLine.h"
#include "online/AnalyticsSdk.h"
#include "platform/core/Paths.h"

namespace zuno {

namespace {

// Without the trailing "/", so request paths can be appended as they are.
std::string BaseAddress(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    // An address made of slashes alone ends up empty, which Fits accepts as no address.
    return url;
}

// The words the file takes for true and false.
bool FlagWord(const std::string& text) {
    // The match is exact, so "True" is not among the accepted words.
    return text == "true" || text == "yes" || text == "1" || text == "false" || text == "no" || text == "0";
}

// Every key of the file, each declared once with its check; the values land in `s`.
void DeclareKeys(CLI::App& app, OnlineSettings& s) {
    // The checks copy the key because the app keeps them and runs them during the parse, after
    // this function has returned. The setters hold the settings by reference, so those must
    // outlive the parse.
    const auto text = [&](const std::string& key, auto set) {
        app.add_option_function<std::string>("--" + key, set)
            ->check(cli::Checked([key](const std::string& v) { return Settings::Fits(key, v); },
                                 [key](const std::string&) { return "bad value for '" + key + "'"; }));
    };
    text("leaderboard", [&s](const std::string& v) { s.leaderboardUrl = BaseAddress(v); });
    text("dictionary", [&s](const std::string& v) { s.dictionaryUrl = BaseAddress(v); });
    // Stored as written, trailing slashes included, unlike the two addresses above; Fits judges it
    // untrimmed for the same reason.
    text("analytics", [&s](const std::string& v) { s.analyticsUrl = v; });
    text("game-name", [&s](const std::string& v) { s.gameName = v; });
    text("pin", [&s](const std::string& v) { s.pinnedKey = v; });
    text("ca-file", [&s](const std::string& v) { s.caFile = v; });
    app.add_flag("--offline", s.offline)->check(cli::Checked(FlagWord, [](const std::string&) {
        return std::string("bad value for 'offline'");
    }));
    // Zero and negative numbers are refused. Check passes over these three numbers, so their range
    // is enforced here, while parsing.
    const auto positive = [&](const std::string& key, std::int64_t& field) {
        app.add_option("--" + key, field)
            ->transform(cli::Whole<std::int64_t>(1, std::numeric_limits<std::int64_t>::max(),
                                                 [key](const std::string&) { return "bad value for '" + key + "'"; }));
    };
    positive("check-score-modulus", s.check.scoreModulus);
    positive("check-multiplier", s.check.multiplier);
    positive("check-modulus", s.check.modulus);
}

} // namespace

bool Settings::Fits(const std::string& key, const std::string& value) {
    const auto url = [&] { return value.empty() || AnalyticsSdk::AddressParses(value); };
    // The value is trimmed before the test just as it is before being stored, so the text judged
    // is the text kept.
    if (key == "leaderboard")
        return BaseAddress(value).empty() || BaseAddress(value) == EmbeddedLeaderboard::Address ||
               AnalyticsSdk::AddressParses(BaseAddress(value));
    if (key == "dictionary") return BaseAddress(value).empty() || AnalyticsSdk::AddressParses(BaseAddress(value));
    if (key == "analytics") return url();
    // The name travels inside the comma-separated score record.
    if (key == "game-name") return !value.empty() && value.find(',') == std::string::npos;
    if (key == "pin") return value.empty() || value.starts_with("sha256//");
    if (key == "ca-file") {
        // With an error code the lookup returns false instead of throwing, so a missing file or a
        // folder simply makes the value bad.
        std::error_code status;
        return value.empty() || std::filesystem::is_regular_file(value, status);
    }
    // A key not named above passes with any value, so a new key with limits needs its own branch.
    return true;
}

std::filesystem::path Settings::DefaultFile() { return Paths::ConfigDir() / "settings.ini"; }

std::string Settings::Template() {
    // The defaults shown in the text come from a fresh object, so a changed default reaches new
    // files by itself; files already written keep the old text.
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
        // Errors from creating the folder or the file are not raised: the defaults come back
        // either way, with the problem text untouched.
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
    // Starts from a fresh object rather than the one being parsed, because keys read before the
    // bad one have already been stored there. One bad key thus discards the whole file's values.
    const auto bad = [&](const std::string& key) {
        if (problem)
            *problem = "zuno: settings file " + file.string() + ": bad value for '" + key + "'; playing offline";
        OnlineSettings offline;
        offline.offline = true;
        return offline;
    };
    CLI::App app;
    DeclareKeys(app, settings);
    // Must be in place before the parse, since it decides how the stream's lines are read.
    app.config_formatter(std::make_shared<cli::SettingsLines>(app, false));
    try {
        app.parse_from_stream(in);
    } catch (const cli::SettingsLines::Problem& line) {
        return bad(line.name);
    } catch (const CLI::ParseError& error) {
        const std::string option = cli::NamedOption(error);
        // The parser names options with their dashes, the file without: "--pin" is reported as
        // "pin".
        return bad(option.starts_with("--") ? option.substr(2) : option);
    }
    // Runs over the finished settings, so values the file left at their defaults are tested too.
    if (const std::string key = Check(settings); !key.empty()) return bad(key);
    return settings;
}

bool Settings::Apply(const OnlineCommandLine& line, OnlineSettings& settings, std::string& error) {
    // Works on a copy, so a refused command line changes nothing for the caller. An option given
    // with an empty value still counts as given: an empty leaderboard clears the file's address.
    OnlineSettings result = settings;
    if (line.leaderboard) result.leaderboardUrl = BaseAddress(*line.leaderboard);
    if (line.dictionary) result.dictionaryUrl = BaseAddress(*line.dictionary);
    if (line.analytics) result.analyticsUrl = *line.analytics;
    if (line.gameName) result.gameName = *line.gameName;
    if (line.pin) result.pinnedKey = *line.pin;
    if (line.caFile) result.caFile = *line.caFile;
    // The command line can only switch offline on; without the option the file's choice stands.
    if (line.offline) result.offline = true;
    if (const std::string key = Check(result); !key.empty()) {
        error = "zuno: bad value for --" + key;
        return false;
    }
    settings = result;
    return true;
}

// Stops at the first value that fails, in the order listed, so one key is reported even when
// several are wrong.
std::string Settings::Check(const OnlineSettings& s) {
    for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"leaderboard", s.leaderboardUrl},
                                     {"dictionary", s.dictionaryUrl},
                                     {"analytics", s.analyticsUrl},
                                     {"game-name", s.gameName},
                                     {"pin", s.pinnedKey},
                                     {"ca-file", s.caFile}})
        if (!Fits(key, value)) return key;
    return {};
}

} // namespace zuno
