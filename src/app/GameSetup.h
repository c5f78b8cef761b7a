#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TextAsset.h"
#include "platform/store/PreferenceStore.h"

namespace zuno {

// The content folder: --content, else the folder beside the executable.
std::filesystem::path ContentDir(const Options& options);

// The word list: --words, else content/words.txt. On failure returns nullptr and sets `error`
// to one line naming the path.
std::shared_ptr<const TextAsset> LoadWordList(const Options& options, std::string& error);

// The words never shown unprompted: content/unshown.txt, built with the game. Without it (a
// content folder of an older build) nothing is held back, and the log says so once.
std::shared_ptr<const TextAsset> LoadUnshownWords(const Options& options);

// The preferences: a file in --profile (or the user's config folder) for play; autoplay keeps
// them in memory unless a profile is named, so bot games never touch a player's best score.
std::unique_ptr<PreferenceStore> OpenPreferences(const Options& options);

// The start menu and the name entry, which lead to "Main".
void RegisterMenuScenes(SceneManager& scenes, std::shared_ptr<const TextAsset> words,
                        std::shared_ptr<const TextAsset> unshown = nullptr);

} // namespace zuno
