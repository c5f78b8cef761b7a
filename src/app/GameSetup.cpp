#include "app/GameSetup.h"

#include "platform/core/Paths.h"
#include "platform/store/FilePreferences.h"
#include "platform/store/MemoryPreferences.h"

namespace zuno {

std::filesystem::path ContentDir(const Options& options) {
    return options.contentDir.empty() ? Paths::DefaultContentDir() : std::filesystem::path(options.contentDir);
}

std::shared_ptr<const TextAsset> LoadWordList(const Options& options, std::string& error) {
    const std::filesystem::path path =
        options.wordsFile.empty() ? ContentDir(options) / "words.txt" : std::filesystem::path(options.wordsFile);
    std::string why;
    auto words = TextAsset::Load(path, &why);
    if (!words) error = "zuno: " + why;
    return words;
}

std::unique_ptr<PreferenceStore> OpenPreferences(const Options& options) {
    if (!options.profileDir.empty()) Paths::SetConfigDirOverride(options.profileDir);
    if (options.mode == Options::Mode::Autoplay && options.profileDir.empty())
        return std::make_unique<MemoryPreferences>();
    return std::make_unique<FilePreferences>();
}

} // namespace zuno
