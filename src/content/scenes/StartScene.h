#pragma once
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/TextAsset.h"

namespace zuno {

struct StartSceneOptions {
    // The word list the word of the day is drawn from.
    std::shared_ptr<const TextAsset> wordList;
    // The mascot that pops up now and then; off for a still menu.
    bool mascot = true;
    // Words the word of the day never is (optional).
    std::shared_ptr<const TextAsset> unshownWords = nullptr;
};

// The start menu, "Start": the leaderboard page with flags and page buttons, the word of the
// day, "Start" and "Quit", the options, and a mascot popping up at random places.
class StartScene {
public:
    // What the leaderboard columns say until the first page arrives.
    static constexpr const char* LoadingText = "Loading…";

    static void Build(const StartSceneOptions& options);
    static void Register(SceneManager& scenes, StartSceneOptions options);
};

} // namespace zuno
