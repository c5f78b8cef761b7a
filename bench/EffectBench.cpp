#include <benchmark/benchmark.h>

#include "audio/AutoEnd.h"
#include "audio/EffectManager.h"
#include "content/effects/Effects.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

// A request on a warm queue (a pop, an activation, a play and a placement) and the copy's
// return to the back of the queue, with the play scene's tile pulse effect.
void BM_AddEffectWarmPool(benchmark::State& state) {
    testkit::TestWorld world;
    EffectManager* manager = nullptr;
    {
        ConstructionScope scope(world.scene());
        manager = CreateGameObject("Effects")->AddComponent<EffectManager>();
        manager->effects = MakeEffectTemplates();
    }
    constexpr int pulse = EffectIndex(Effect::Pulse);
    // Warm the queue with a few copies, as a busy turn would.
    std::vector<GameObject*> warm;
    for (int i = 0; i < 8; ++i) warm.push_back(manager->AddEffect(pulse, {0, 0, 0}, 0));
    for (GameObject* copy : warm) manager->ReturnToPool(copy->GetComponent<AutoEnd>());

    float x = 0;
    for (auto _ : state) {
        GameObject* copy = manager->AddEffect(pulse, {x, 1, 0}, 0);
        benchmark::DoNotOptimize(copy);
        manager->ReturnToPool(copy->GetComponent<AutoEnd>());
        x = x > 9 ? 0 : x + 1;
    }
    state.counters["queued"] = static_cast<double>(manager->QueuedCount(pulse));
}
BENCHMARK(BM_AddEffectWarmPool);

// One 60 Hz frame of 500 live particles with gravity, drag, spin and both life ramps.
void BM_Simulate500Particles(benchmark::State& state) {
    testkit::TestWorld world;
    auto* ps = CreateGameObject("sparks")->AddComponent<ParticleSystem>();
    ps->bursts = {{0, 500}};
    ps->maxParticles = 500;
    ps->startLifetime = 1e6f; // nobody dies while we measure
    ps->startSpeed = {1, 5};
    ps->gravity = 9;
    ps->drag = 2;
    ps->angularVelocity = {-180, 180};
    ps->sizeOverLifeEnd = 0.2f;
    ps->sizeEase = ParticleEase::OutQuad;
    ps->colorOverLifeEnd = Color::White().WithAlpha(0);
    ps->Play();
    ps->Simulate(1.0f / 60);
    for (auto _ : state) {
        ps->Simulate(1.0f / 60);
        benchmark::DoNotOptimize(ps->Particles().data());
    }
    state.counters["particles"] = ps->ParticleCount();
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_Simulate500Particles);

} // namespace
} // namespace zuno
