/*
 * Plays the main scene with the autoplay bot, either by stepping a caller's engine frame by frame
 * or by running whole sessions inside a benchmark loop. Both paths load the built word list and
 * register the scene before the bot starts.
 */
#include "BotGames.h"

#include <string>

#include "app/Autoplay.h"
#include "content/scenes/MainScene.h"
#include "platform/core/TextAsset.h"
#include "play/Hand.h"
#include "sceneflow/SceneNames.h"
#include "testkit/BuiltContent.h"

namespace zuno {

int PlayDesktopGame(Engine& engine, int blocks) {
    MainSceneOptions scene;
    scene.wordList = TextAsset::Load(testkit::BuiltContentDir() / "words.txt", nullptr);
    scene.mascot = true;
    RegisterMainScene(engine.scenes(), scene);
    engine.scenes().LoadNow(SceneNames::Main);
    Hand* hand = FindPlayDriver(engine.scene());
    AutoplayBot bot(engine);
    bot.Attach(hand);
    // The cap of 20000 frames ends the loop even if the bot stops placing, so the result can be
    // smaller than `blocks`.
    for (int frame = 0; frame < 20000 && bot.Placements() < blocks && !hand->IsGameOver(); ++frame) {
        bot.BeforeFrame();
        engine.Step();
    }
    return bot.Placements();
}

void RunBotGames(benchmark::State& state, MainSceneOptions options,
                 const std::function<void(testkit::TestWorld&)>& beforeGame) {
    testkit::TestWorld world;
    std::string error;
    // `options` is a copy, so this replaces any list the caller set without touching the caller's
    // own.
    options.wordList = TextAsset::Load(testkit::BuiltContentDir() / "words.txt", &error);
    if (!options.wordList) {
        state.SkipWithError(error.c_str());
        return;
    }
    RegisterMainScene(world.engine().scenes(), options);
    AutoplaySession session(world.engine());
    // Seeds restart at 1 on each call, so repetitions go through the same series of seeds.
    std::uint64_t seed = 1, frames = 0;
    for (auto _ : state) {
        if (beforeGame) {
            state.PauseTiming();
            beforeGame(world);
            state.ResumeTiming();
        }
        frames += session.PlayGame(seed++, 0, nullptr).frames;
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_game"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

} // namespace zuno
