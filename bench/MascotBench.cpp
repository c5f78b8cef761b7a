#include <benchmark/benchmark.h>

#include <string>

#include "BotGames.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Mascot.h"
#include "mascot/Dude.h"
#include "mascot/SpeechBubble.h"
#include "platform/core/TextAsset.h"
#include "play/Hand.h"
#include "testkit/TestAudio.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

// One headless frame of the play scene with the mascot up, its face following the pointer and
// blinking, and its bubble typing a long message with the voice on.
void BM_PlayFrameWithMascotTalking(benchmark::State& state) {
    testkit::TestWorld world;
    BuildMainScene({TextAsset::FromString("cat\ncrate\n", "bench"), {}});
    testkit::AddTestAudio();
    MascotOptions options;
    options.hand = world.scene().Find("Hand")->GetComponent<Hand>();
    const MascotParts mascot = BuildMascot(options);
    world.PointerToWorld({3, 2});
    world.Step(2);
    mascot.dude->ShowAt(0, true, false);
    const std::string message = "(Wow)! That was a (majestic play). You're really getting the hang of this.";
    mascot.bubble->ShowMessage(message, true);
    world.StepSeconds(0.25f);
    int restarts = 0;
    for (auto _ : state) {
        world.Step();
        if (mascot.bubble->done) {
            // Typed out: start it over, outside the measured time, so every frame types.
            state.PauseTiming();
            mascot.bubble->ShowMessage(message, true);
            world.StepSeconds(0.25f);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["restarts"] = restarts;
}
BENCHMARK(BM_PlayFrameWithMascotTalking);

// Whole bot games as in BM_BotGame, each on a fresh profile, so that every game meets the
// tutorials and the bot reads and closes each message.
void BM_BotGameWithTutorials(benchmark::State& state) {
    MainSceneOptions options;
    options.mascot = true;
    RunBotGames(state, options, [](testkit::TestWorld& world) { world.preferences.DeleteAll(); });
}
BENCHMARK(BM_BotGameWithTutorials)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace zuno
