/*
 * Turns the command line into an Options value, or into one error line that begins with "zuno: ".
 * Declare describes the options to CLI11 and binds them to an Options object, for parsing and for
 * the help text alike. The Rules table ties options to one another, and Refusal turns the
 * library's exceptions back into the game's own wording. ParseOptions chooses the run mode last,
 * once the parse has ruled out conflicting options.
 */
#include "app/Options.h"
#include "sceneflow/SceneNames.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "app/Settings.h"
#include "cli/CommandLine.h"
#include "menus/NameInput.h"
#include "play/DailyGame.h"

namespace zuno {

namespace {

// Splits at the first 'x', so "1280x720" gives 1280 and 720, while "1280x720x2" fails because its
// second half is "720x2". A failing call may already have written `w`, so use the results only
// when it returns true.
bool ReadSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const auto whole = [](std::string_view digits, int& out) {
        // from_chars stops at the first character that is no digit, so `end` must reach the end of
        // the text or "720p" would pass as 720. A number too large for an int is refused through
        // `ec`.
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size() && out >= 64 && out <= 8192;
    };
    return whole(std::string_view(text).substr(0, x), w) && whole(std::string_view(text).substr(x + 1), h);
}

// "NAME needs ..., not 'VALUE'": the form of every value the game refuses.
std::function<std::string(const std::string&)> Needs(std::string option, std::string what) {
    // The strings are moved into the closure because it is called during the parse, long after
    // this function has returned.
    return [option = std::move(option), what = std::move(what)](const std::string& v) {
        return option + " needs " + what + ", not '" + v + "'";
    };
}

// Which options go only with which, and what a player is told otherwise.
struct Rule {
    // These names must match the declared ones exactly, since they are used both to look the
    // options up and to recognise CLI11's error text.
    const char* option;
    bool needs; // else: excludes
    const char* other;
    const char* message;
};
// CLI11 makes an exclusion mutual and reports it from the option declared first. With --seed
// declared before --daily the error reads "--seed excludes --daily", so that pair needs its row in
// this direction for the message to be found. Keep this in mind when declarations change places.
constexpr Rule Rules[] = {
    {"--autoplay", true, "--headless", "--autoplay runs headless; add --headless"},
    {"--autoplay", false, "--screenshot", "--autoplay cannot be combined with --screenshot or --export-sounds"},
    {"--autoplay", false, "--export-sounds", "--autoplay cannot be combined with --screenshot or --export-sounds"},
    {"--screenshot", false, "--export-sounds", "--screenshot cannot be combined with --export-sounds"},
    {"--trace", true, "--autoplay", "--trace only works with --headless --autoplay"},
    // The window always plays its sound when there is a device; only bot games need asking.
    {"--sound", true, "--autoplay", "--sound only works with --headless --autoplay"},
    {"--stop-after-turns", true, "--autoplay", "--stop-after-turns only works with --headless --autoplay"},
    {"--seconds", true, "--screenshot", "--seconds only works with --screenshot"},
    {"--scene", true, "--screenshot", "--scene only works with --screenshot"},
    {"--daily", true, "--autoplay", "--daily only works with --headless --autoplay"},
    {"--daily", false, "--seed", "--daily plays the day's own seed; drop --seed"},
    {"--seed", false, "--daily", "--daily plays the day's own seed; drop --seed"},
    {"--date", true, "--daily", "--date only works with --daily"},
};

// A rule names a single other option, but --headless goes with any of three modes, so ParseOptions
// checks this case itself.
const char* const HeadlessAlone = "--headless needs --autoplay (there is nothing to show without a window)";

// Every option of zuno, each declared once with its check and its line of --help.
void Declare(CLI::App& app, Options& o) {
    app.description("Zuno, a casual word-block puzzle.");
    // Must come before the options are added, since they copy these defaults when they are made. A
    // repeated option then takes its last value: "--seed 1 --seed 2" plays seed 2.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.set_help_flag("-h,--help", "show this text");
    app.set_version_flag("--version", VersionText(), "show the program's version");
    app.footer("Usage:\n"
               "  zuno [--content DIR] [--profile DIR] [--words FILE] [--size WxH] [--frames N] [--debug]\n"
               "  zuno --headless --autoplay [--games N] [--seed S] [--words FILE] [--profile DIR] [--trace FILE]\n"
               "       [--no-decorations] [--sound] [--stop-after-turns N] [--daily [--date YYYY-MM-DD]]\n"
               "  zuno --screenshot FILE [--scene Start|Name|Main] [--size WxH] [--autoplay-turns N] [--seconds S]\n"
               "       [--seed S]\n"
               "  zuno --export-sounds DIR\n"
               "  zuno ... [--leaderboard URL|embedded] [--dictionary URL] [--analytics URL] [--game-name NAME]\n"
               "           [--pin sha256//KEY] [--ca-file FILE] [--offline] [--player-name NAME]\n"
               "The online options default to settings.ini in the config folder; without a leaderboard the\n"
               "game runs its own, except for the bot, which asks with --leaderboard embedded.");

    app.add_option("--content", o.contentDir, "the game's content folder (default: beside the program)")
        ->type_name("DIR");
    app.add_option("--profile", o.profileDir,
                   "keep preferences in this folder (default $ZUNO_PROFILE, else the "
                   "config folder)")
        ->type_name("DIR");
    app.add_option("--words", o.wordsFile, "the word list (default: the shipped one)")->type_name("FILE");
    // CLI11 runs the check before this callback, so width and height are written only from a size
    // that has passed, and the result of ReadSize can be ignored here.
    app.add_option_function<std::string>(
           "--size", [&o](const std::string& v) { ReadSize(v, o.width, o.height); },
           "window or picture size (default 1280x720)")
        ->type_name("WxH")
        ->check(cli::Checked(
            [](const std::string& v) {
                // Scratch values, so that checking a bad size leaves the options untouched.
                int w = 0, h = 0;
                return ReadSize(v, w, h);
            },
            Needs("--size", "WIDTHxHEIGHT between 64 and 8192, like 1280x720")));
    app.add_option("--frames", o.quitAfterFrames, "quit after N drawn frames")
        ->type_name("N")
        ->transform(
            cli::Whole<int>(1, std::numeric_limits<int>::max(), Needs("--frames", "a whole number of at least 1")));
    app.add_flag("--debug", o.debug, "the number keys 1 to 7 try the mascot's moods");

    app.add_flag("--headless", o.headless, "no window (with --autoplay)");
    // The const matters: CLI11 takes a const string in this place as the flag's help text, but
    // would bind a non-const one as the variable that receives the flag's value.
    const std::string autoplay = "the bot plays at full speed and prints one JSON line per game";
    // No variable is bound to this flag; ParseOptions asks for its count when it sets the mode.
    app.add_flag("--autoplay", autoplay);
    app.add_option("--games", o.games, "games the bot plays (default 1)")
        ->type_name("N")
        ->transform(cli::Whole<int>(1, 100000, Needs("--games", "a whole number from 1 to 100000")));
    app.add_option("--seed", o.seed, "the first game's seed (default 1)")
        ->type_name("S")
        ->transform(cli::Whole<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max(),
                                              Needs("--seed", "a non-negative whole number")));
    app.add_option("--trace", o.traceFile, "one JSON line per placement, game over and tutorial message")
        ->type_name("FILE");
    // The flag is stored inverted: given once, its count is 1 and `decorations` becomes false.
    app.add_flag_function(
        "--no-decorations", [&o](std::int64_t count) { o.decorations = count <= 0; },
        "the play scene without its drifting bubbles");
    app.add_flag("--sound", o.sound, "play the bot's games through the sound device");
    app.add_flag("--daily", o.daily, "play the daily game (today's in UTC unless --date names the day)");
    // The check proves that the day parses, but the option keeps the text, so whoever uses the
    // date parses it again.
    app.add_option("--date", o.date, "the daily game's day")
        ->type_name("YYYY-MM-DD")
        ->check(cli::Checked([](const std::string& v) { return Daily::ParseDate(v).has_value(); },
                             Needs("--date", "a day of the calendar as YYYY-MM-DD")));
    app.add_option("--stop-after-turns", o.stopAfterTurns,
                   "leave after N turns as a closed window would, the game kept in the profile")
        ->type_name("N")
        ->transform(cli::Whole<int>(1, 100000, Needs("--stop-after-turns", "a whole number from 1 to 100000")));

    app.add_option("--screenshot", o.screenshotFile, "render offscreen and write a PNG")->type_name("FILE");
    app.add_option("--scene", o.screenshotScene, "the scene the screenshot shows (default Main)")
        ->type_name("Start|Name|Main")
        ->check(cli::Checked(
            [](const std::string& v) {
                return v == SceneNames::Start || v == SceneNames::Name || v == SceneNames::Main;
            },
            Needs("--scene", "Start, Name or Main")));
    app.add_option("--autoplay-turns", o.autoplayTurns, "turns the bot plays before the screenshot (default 0)")
        ->type_name("N")
        ->transform(cli::Whole<int>(0, 1000, Needs("--autoplay-turns", "a whole number from 0 to 1000")));
    // strtof reports no error of its own, so this relies on the check below having accepted the
    // text first.
    app.add_option_function<std::string>(
           "--seconds", [&o](const std::string& v) { o.screenshotSeconds = std::strtof(v.c_str(), nullptr); },
           "game seconds between the last turn (or the scene's start) and the screenshot")
        ->type_name("S")
        ->check(cli::Checked([](const std::string& v) { return cli::RealWithin(v, 0, 600); },
                             Needs("--seconds", "a number of seconds from 0 to 600")));
    app.add_option("--export-sounds", o.exportDir, "write the synthesized sounds and music as WAV files")
        ->type_name("DIR");

    OnlineCommandLine& online = o.online;
    // Declares one online option under the same key that Settings::Fits checks it by. An option
    // that is not given leaves its optional empty, which keeps it distinct from a given value. The
    // callbacks outlive this helper, so `key` must be a literal and `target` a member of the
    // Options being filled.
    const auto address = [&](const char* key, std::optional<std::string>& target, const char* type, const char* help) {
        app.add_option_function<std::string>(
               std::string("--") + key, [&target](const std::string& v) { target = v; }, help)
            ->type_name(type)
            ->check(cli::Checked([key](const std::string& v) { return Settings::Fits(key, v); },
                                 [key](const std::string&) { return std::string("bad value for --") + key; }));
    };
    address("leaderboard", online.leaderboard, "URL|embedded", "the leaderboard server (https)");
    address("dictionary", online.dictionary, "URL", "the dictionary service (https)");
    address("analytics", online.analytics, "URL", "where usage events are sent (https)");
    address("game-name", online.gameName, "NAME", "this game's name on the leaderboard server");
    address("pin", online.pin, "sha256//KEY", "the leaderboard server's public key, pinned");
    address("ca-file", online.caFile, "FILE", "trusted roots for the servers, in PEM");
    app.add_flag("--offline", online.offline, "send nothing at all");
    // The name entry's rule, which is also the leaderboard server's.
    app.add_option_function<std::string>(
           "--player-name", [&online](const std::string& v) { online.playerName = v; },
           "play under this name on the leaderboard")
        ->type_name("NAME")
        ->check(cli::Checked(NameInput::IsValidName, [](const std::string&) {
            return "--player-name needs 1 to " + std::to_string(NameInput::MaxNameLength) +
                   " characters of text without ','";
        }));

    // Comes after the declarations because get_option throws for a name it does not know.
    // Requirements chain: --trace needs --autoplay, which in turn needs --headless.
    for (const Rule& rule : Rules) {
        CLI::Option* option = app.get_option(rule.option);
        CLI::Option* other = app.get_option(rule.other);
        rule.needs ? option->needs(other) : option->excludes(other);
    }
}

// The one line, without "zuno: ", for what CLI11 refused.
std::string Refusal(const CLI::App& app, const CLI::ParseError& error) {
    // The library's error types are told apart here, and a type with no case of its own falls
    // through to CLI11's text at the end.
    if (const auto* invalid = dynamic_cast<const CLI::ValidationError*>(&error)) return cli::CheckMessage(*invalid);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error))
        return "option " + cli::NamedOption(error) + " needs a value";
    if (dynamic_cast<const CLI::ExtrasError*>(&error))
        return "unknown option '" + cli::FirstUnplaced(app) + "' (see zuno --help)";
    if (dynamic_cast<const CLI::RequiresError*>(&error) || dynamic_cast<const CLI::ExcludesError*>(&error)) {
        // The two option names are available here only inside the error text, so each rule's
        // sentence is rebuilt and compared. "--trace requires --autoplay" matches the --trace row
        // and yields its message; if CLI11 worded it differently, the raw text would be shown.
        const std::string what = error.what();
        for (const Rule& rule : Rules) {
            const std::string forward =
                std::string(rule.option) + (rule.needs ? " requires " : " excludes ") + rule.other;
            if (what == forward) return rule.message;
        }
    }
    return error.what();
}

} // namespace

// Declares the options on a throwaway Options, so the help text comes from the same declarations
// as the parse.
std::string UsageText() {
    Options options;
    CLI::App app("", "zuno");
    Declare(app, options);
    return app.help();
}

std::string VersionText() { return std::string("zuno ") + ZUNO_VERSION; }

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    CLI::App app("", "zuno");
    Declare(app, o);
    // Skips the program's name, so `argc` must be at least 1.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Asked before the parse, so this message comes ahead of anything CLI11 would say about the
    // same arguments.
    if (const std::string option = cli::WithoutValue(app, args); !option.empty()) {
        error = "zuno: option " + option + " needs a value";
        return std::nullopt;
    }
    try {
        // This overload of parse takes its arguments from the back, hence the reversed copy:
        // "--seed 5" is handed over as "5", "--seed".
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::CallForHelp&) {
        // CLI11 signals help and version by throwing types derived from ParseError, so their
        // handlers must stand before the general one, or both would be reported as errors.
        o.mode = Options::Mode::Help;
        return o;
    } catch (const CLI::CallForVersion&) {
        o.mode = Options::Mode::Version;
        return o;
    } catch (const CLI::ParseError& refused) {
        error = "zuno: " + Refusal(app, refused);
        return std::nullopt;
    }
    // The seed's value alone cannot tell a typed "--seed 1" from the default of 1.
    o.seedGiven = app.count("--seed") > 0;
    // The rules let at most one of these three options through, so the order of the tests does not
    // matter. With none of them the mode keeps its default.
    if (app.count("--screenshot") > 0) o.mode = Options::Mode::Screenshot;
    if (app.count("--export-sounds") > 0) o.mode = Options::Mode::ExportSounds;
    if (app.count("--autoplay") > 0) o.mode = Options::Mode::Autoplay;
    // Headless also suits a screenshot and the sound export, which open no window either.
    if (o.headless && o.mode == Options::Mode::Play) {
        error = std::string("zuno: ") + HeadlessAlone;
        return std::nullopt;
    }
    return o;
}

} // namespace zuno
