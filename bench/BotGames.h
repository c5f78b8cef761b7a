#pragma once
#include <benchmark/benchmark.h>

#include <functional>

#include "content/scenes/MainScene.h"
#include "platform/core/Engine.h"
#include "testkit/TestWorld.h"

namespace zuno {

// Loads the play scene as the desktop shows it (the shipped word list, the mascot and the
// decorations) in `engine` and lets the bot play until it has placed `blocks` blocks or the game
// is over. Returns how many it placed.
int PlayDesktopGame(Engine& engine, int blocks);

// Whole bot games of the play scene made with `options` on the shipped word list, one per
// iteration, headless at full speed, with their frame rate and length as counters. `beforeGame`,
// when given, runs ahead of each game outside the measured time.
void RunBotGames(benchmark::State& state, MainSceneOptions options,
                 const std::function<void(testkit::TestWorld&)>& beforeGame = {});

} // namespace zuno
