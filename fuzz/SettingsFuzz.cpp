// The settings file reader: a file either loads into settings that pass their own check, or
// names one bad key and leaves the game offline with nothing else taken from the file; it never
// rewrites a file that exists.
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    fuzz::SilenceLog();
    const std::string text = fuzz::Text(data, size);
    const std::filesystem::path file = fuzz::FreshFolder() / "settings.ini";
    fuzz::WriteFile(file, text);

    std::string problem;
    const OnlineSettings settings = Settings::Load(file, &problem);
    fuzz::Require(fuzz::ReadFile(file) == text, "reading the settings file changed it");
    if (problem.empty()) {
        fuzz::Require(Settings::Check(settings).empty(), "loaded settings fail their own check");
        fuzz::Require(settings.gameName.find(',') == std::string::npos, "a game name with a comma got through");
        return 0;
    }
    const OnlineSettings defaults;
    fuzz::Require(problem.find(file.string()) != std::string::npos, "the problem does not name the file");
    fuzz::Require(settings.offline, "a bad settings file left the game online");
    fuzz::Require(settings.leaderboardUrl.empty() && settings.dictionaryUrl.empty() && settings.analyticsUrl.empty(),
                  "a bad settings file still named a server");
    fuzz::Require(settings.gameName == defaults.gameName && settings.pinnedKey.empty() && settings.caFile.empty(),
                  "a bad settings file still set a value");
    return 0;
}
