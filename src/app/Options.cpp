#include "app/Options.h"
#include "sceneflow/SceneNames.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace zuno {

namespace {

template <class Int>
bool ParseNumber(std::string_view text, Int& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Floats are read with strtof: not every standard library has from_chars for them.
bool ParseNumber(std::string_view text, float& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    out = std::strtof(copy.c_str(), &end);
    return errno == 0 && end == copy.c_str() + copy.size();
}

bool ParseSize(std::string_view text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 && w <= 8192 &&
           h <= 8192;
}

} // namespace

std::string UsageText() {
    return "usage: zuno [--content DIR] [--profile DIR] [--words FILE] [--size WxH] [--frames N] [--debug]\n"
           "       zuno --headless --autoplay [--games N] [--seed S] [--words FILE] [--profile DIR] [--trace FILE]\n"
           "            [--no-decorations] [--sound]\n"
           "       zuno --screenshot FILE [--scene Start|Name|Main] [--size WxH] [--autoplay-turns N] [--seconds S]\n"
           "            [--seed S]\n"
           "       zuno --export-sounds DIR\n";
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    bool autoplay = false;
    bool sceneGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options that take a value read it from the next argument.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = "zuno: option " + std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.mode = Options::Mode::Help;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--games") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.games) || o.games < 1 || o.games > 100000) {
                error = "zuno: --games needs a whole number from 1 to 100000, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.seed)) {
                error = "zuno: --seed needs a non-negative whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seedGiven = true;
        } else if (arg == "--words") {
            if (!value(o.wordsFile)) return std::nullopt;
        } else if (arg == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (arg == "--profile") {
            if (!value(o.profileDir)) return std::nullopt;
        } else if (arg == "--trace") {
            if (!value(o.traceFile)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
            o.mode = Options::Mode::Screenshot;
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.width, o.height)) {
                error = "zuno: --size needs WIDTHxHEIGHT between 64 and 8192, like 1280x720, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--autoplay-turns") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.autoplayTurns) || o.autoplayTurns < 0 || o.autoplayTurns > 1000) {
                error = "zuno: --autoplay-turns needs a whole number from 0 to 1000, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.quitAfterFrames) || o.quitAfterFrames < 1) {
                error = "zuno: --frames needs a whole number of at least 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--sound") {
            o.sound = true;
        } else if (arg == "--no-decorations") {
            o.decorations = false;
        } else if (arg == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.screenshotSeconds) || !(o.screenshotSeconds >= 0) || o.screenshotSeconds > 600) {
                error = "zuno: --seconds needs a number of seconds from 0 to 600, not '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--scene") {
            if (!value(v)) return std::nullopt;
            if (v != SceneNames::Start && v != SceneNames::Name && v != SceneNames::Main) {
                error = "zuno: --scene needs Start, Name or Main, not '" + v + "'";
                return std::nullopt;
            }
            o.screenshotScene = v;
            sceneGiven = true;
        } else if (arg == "--debug") {
            o.debug = true;
        } else if (arg == "--export-sounds") {
            if (!value(o.exportDir)) return std::nullopt;
            o.mode = Options::Mode::ExportSounds;
        } else {
            error = "zuno: unknown option '" + std::string(arg) + "' (see zuno --help)";
            return std::nullopt;
        }
    }
    if (o.mode == Options::Mode::Help) return o;
    if (autoplay) {
        if (o.mode != Options::Mode::Play) {
            error = "zuno: --autoplay cannot be combined with --screenshot or --export-sounds";
            return std::nullopt;
        }
        if (!o.headless) {
            error = "zuno: --autoplay runs headless; add --headless";
            return std::nullopt;
        }
        o.mode = Options::Mode::Autoplay;
    } else if (o.headless && o.mode == Options::Mode::Play) {
        error = "zuno: --headless needs --autoplay (there is nothing to show without a window)";
        return std::nullopt;
    }
    if (o.screenshotSeconds >= 0 && o.mode != Options::Mode::Screenshot) {
        error = "zuno: --seconds only works with --screenshot";
        return std::nullopt;
    }
    if (sceneGiven && o.mode != Options::Mode::Screenshot) {
        error = "zuno: --scene only works with --screenshot";
        return std::nullopt;
    }
    if (!o.traceFile.empty() && o.mode != Options::Mode::Autoplay) {
        error = "zuno: --trace only works with --headless --autoplay";
        return std::nullopt;
    }
    // The window always plays its sound when there is a device; only bot games need asking.
    if (o.sound && o.mode != Options::Mode::Autoplay) {
        error = "zuno: --sound only works with --headless --autoplay";
        return std::nullopt;
    }
    return o;
}

} // namespace zuno
