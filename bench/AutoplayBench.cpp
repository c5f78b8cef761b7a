#include <benchmark/benchmark.h>

#include "BotGames.h"

namespace zuno {
namespace {

// A whole bot game on the shipped word list, headless at full speed.
void BM_BotGame(benchmark::State& state) { RunBotGames(state, {}); }
BENCHMARK(BM_BotGame)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
} // namespace zuno
