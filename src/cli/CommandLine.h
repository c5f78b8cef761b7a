#pragma once
// What zuno and zuno-server share in reading their command lines and settings files with CLI11:
// the "name = value" line format, strict number checks, and one line for every mistake.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zuno::cli {

inline std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// A settings file of "name = value" lines with the names of an app's options, without the dashes.
// A value is taken whole: spaces, commas, quotes and '#' are part of it (a database URL may hold
// any of them), and only a line that starts with '#' is a comment. CLI11's own reader would split
// such values into lists. With `bareSwitches`, a flag's name alone on a line sets it.
class SettingsLines : public CLI::Config {
public:
    // A line that cannot be taken, with the name it tried to set.
    struct Problem : std::runtime_error {
        int line;
        std::string name;
        Problem(int line, std::string name, const std::string& why)
            : std::runtime_error(why), line(line), name(std::move(name)) {}
    };

    SettingsLines(CLI::App& app, bool bareSwitches) : app(&app), bareSwitches(bareSwitches) {}

    std::vector<CLI::ConfigItem> from_config(std::istream& input) const override {
        std::vector<CLI::ConfigItem> items;
        // The last line of a name wins, as a later flag does on the command line.
        std::map<std::string, std::size_t> index;
        int number = 0;
        for (std::string text; std::getline(input, text);) {
            ++number;
            const std::string line = Trim(text);
            if (line.empty() || line.front() == '#') continue;
            const auto equals = line.find('=');
            const std::string name = Trim(std::string_view(line).substr(0, equals));
            CLI::Option* option = app->get_option_no_throw("--" + name);
            if (option && option == app->get_config_ptr())
                throw Problem(number, name, "a settings file cannot include another");
            if (!option || !option->get_configurable()) throw Problem(number, name, "unknown option --" + name);
            std::string value;
            if (equals != std::string::npos) {
                value = Trim(std::string_view(line).substr(equals + 1));
            } else if (bareSwitches && option->get_expected_min() == 0) {
                value = "true";
            } else {
                throw Problem(number, name, "expected name = value");
            }
            // Checked here, where the line is known; CLI11 checks it again as it takes it.
            if (const std::string why = Check(*option, value); !why.empty()) throw Problem(number, name, why);
            const auto [at, fresh] = index.try_emplace(name, items.size());
            if (fresh) items.emplace_back();
            items[at->second].name = name;
            items[at->second].inputs = {value};
        }
        return items;
    }

    std::string to_config(const CLI::App*, bool, bool, std::string) const override { return {}; }

private:
    // What the option's check says of `value`; "" when it passes or the option takes any text.
    static std::string Check(CLI::Option& option, const std::string& value) {
        try {
            std::string copy = value;
            return (*option.get_validator())(copy);
        } catch (const CLI::OptionNotFound&) {
            return {};
        }
    }

    CLI::App* app;
    bool bareSwitches;
};

// The message a check of ours gave, without the "--name: " CLI11 puts before it.
inline std::string CheckMessage(const CLI::ValidationError& error) {
    const std::string what = error.what();
    const auto colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The option CLI11 names at the start of its message ("--games: 1 required INT missing").
inline std::string NamedOption(const CLI::Error& error) {
    const std::string what = error.what();
    return what.substr(0, what.find(':'));
}

// The first argument CLI11 could not place, as typed, without a "=value" of its own.
inline std::string FirstUnplaced(const CLI::App& app) {
    const std::vector<std::string> rest = app.remaining();
    if (rest.empty()) return {};
    const std::string& first = rest.front();
    return first.starts_with("--") ? first.substr(0, first.find('=')) : first;
}

// The first option given without its value, at the end or before another option ("" when none
// is): CLI11 would take "--offline" as the value of "--words --offline". `args` are in order.
inline std::string WithoutValue(const CLI::App& app, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].starts_with("--") || args[i].find('=') != std::string::npos) continue;
        const CLI::Option* option = app.get_option_no_throw(args[i]);
        if (!option || option->get_expected_min() == 0) continue;
        if (i + 1 == args.size() || args[i + 1].starts_with("--")) return args[i];
        ++i;
    }
    return {};
}

// A check that passes text `ok` accepts and otherwise says `why`(text).
inline CLI::Validator Checked(std::function<bool(const std::string&)> ok,
                              std::function<std::string(const std::string&)> why) {
    return CLI::Validator(
        [ok = std::move(ok), why = std::move(why)](std::string& text) { return ok(text) ? std::string() : why(text); },
        "");
}

// Plain decimal whole numbers in [low, high]. The text is handed on without leading zeros, since
// CLI11 reads "010" as octal: declare it with transform(), not check(), which may not change it.
template <class Int>
CLI::Validator Whole(Int low, Int high, std::function<std::string(const std::string&)> why) {
    return CLI::Validator(
        [=](std::string& text) {
            Int number{};
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || number < low || number > high)
                return why(text);
            text = std::to_string(number);
            return std::string();
        },
        "");
}

// Plain decimal numbers in [low, high]: no "nan", "inf" or hexadecimal.
inline bool RealWithin(const std::string& text, double low, double high) {
    if (text.empty() || text.find_first_of("xXpP") != std::string::npos ||
        !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' || text.front() == '+' ||
          text.front() == '.'))
        return false;
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(number) && number >= low && number <= high;
}

} // namespace zuno::cli
