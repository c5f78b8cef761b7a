/*
 * Turns parsed options into what a run needs before its first scene: the word lists, the
 * preference store and the menu scenes. A missing or letterless word list is an error for the
 * caller, whereas a missing unshown list is logged and comes back as nullptr.
 */
#include "app/GameSetup.h"

#include <algorithm>

#include "content/scenes/NameScene.h"
#include "content/scenes/StartScene.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/FilePreferences.h"
#include "platform/store/MemoryPreferences.h"
#include "play/WordDictionary.h"

namespace zuno {

std::filesystem::path ContentDir(const Options& options) {
    return options.contentDir.empty() ? Paths::DefaultContentDir() : std::filesystem::path(options.contentDir);
}

std::shared_ptr<const TextAsset> LoadWordList(const Options& options, std::string& error) {
    const std::filesystem::path path =
        options.wordsFile.empty() ? ContentDir(options) / "words.txt" : std::filesystem::path(options.wordsFile);
    std::string why;
    auto words = TextAsset::Load(path, &why);
    if (!words) {
        error = "zuno: " + why;
        return nullptr;
    }
    // A list without a single letter would deal blank tiles and never score: refuse it.
    bool anyLetter = false;
    // Walks the text line by line until one has a letter. `min` turns a missing newline into the
    // text's end, so an unterminated last line counts too: "12\nab" is cut at 0 to 2, then at 3 to
    // 5.
    for (std::size_t start = 0; start < words->text.size() && !anyLetter;) {
        const std::size_t end = std::min(words->text.find('\n', start), words->text.size());
        anyLetter = WordDictionary::HasLetter(std::string_view(words->text).substr(start, end - start));
        start = end + 1;
    }
    if (!anyLetter) {
        error = "zuno: the word list '" + path.string() + "' holds no word with a letter";
        return nullptr;
    }
    return words;
}

std::shared_ptr<const TextAsset> LoadUnshownWords(const Options& options) {
    std::string why;
    auto unshown = TextAsset::Load(ContentDir(options) / "unshown.txt", &why);
    if (!unshown) Log::Write("No list of words to keep off the screen (" + why + ")");
    return unshown;
}

std::unique_ptr<PreferenceStore> OpenPreferences(const Options& options) {
    // Set before the store is made, because FilePreferences gets no path here and has to find its
    // folder through Paths.
    if (!options.profileDir.empty()) Paths::SetConfigDirOverride(options.profileDir);
    if (options.mode == Options::Mode::Autoplay && options.profileDir.empty())
        return std::make_unique<MemoryPreferences>();
    return std::make_unique<FilePreferences>();
}

void RegisterMenuScenes(SceneManager& scenes, std::shared_ptr<const TextAsset> words,
                        std::shared_ptr<const TextAsset> unshown) {
    StartSceneOptions start;
    // Both lists may be moved because this function uses them for the start scene alone.
    start.wordList = std::move(words);
    start.unshownWords = std::move(unshown);
    StartScene::Register(scenes, start);
    NameScene::Register(scenes);
}

} // namespace zuno
