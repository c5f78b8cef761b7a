#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "presentation/Rotator.h"
#include "presentation/Tweener.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

// A component that keeps one timed routine busy every frame, like the game's line scans.
class Ticker : public Component {
public:
    int ticks = 0;
    void Start() override { StartRoutine(Tick()); }

private:
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

// One headless frame of a busy play scene: 200 live objects (a tenth of them spinning),
// 50 tweens in motion and 20 routines resumed every frame.
void BM_EngineFrame(benchmark::State& state) {
    testkit::TestWorld world;
    Tweener* tweener = CreateGameObject("Tweener")->AddComponent<Tweener>();
    std::vector<Transform*> objects;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = CreateGameObject("Object");
        go->transform().SetPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0});
        if (i % 10 == 0) go->AddComponent<Rotator>();
        if (i < 20) go->AddComponent<Ticker>();
        objects.push_back(&go->transform());
    }
    // Long tweens, so that all 50 stay in motion for the whole run.
    for (int i = 0; i < 50; ++i) {
        Transform* t = objects[static_cast<std::size_t>(i * 4)];
        if (i % 2 == 0)
            tweener->MoveTo(t, t->Position() + Vector3(0, 5, 0), 1e5f, 0, TweenEasings::QuadraticEaseOut);
        else
            tweener->ScaleTo(t, {2, 2, 2}, 1e5f, 0, TweenEasings::BounceEaseOut);
    }
    world.Step(3);
    for (auto _ : state) world.Step();
    state.counters["tweens"] = static_cast<double>(tweener->actions.size());
    state.counters["routines"] = static_cast<double>(world.engine().scheduler().Count());
}
BENCHMARK(BM_EngineFrame);

} // namespace
} // namespace zuno
