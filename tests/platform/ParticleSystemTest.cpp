/*
 * Tests the particle system by running a simulated world frame by frame and reading the particles
 * back. The tests share one pattern: set up a system, step once so that it starts, call Play, and
 * step again so that the first burst appears. Time is then advanced in seconds, and counts,
 * positions, colours or sizes are compared with values worked out by hand. Steps are taken to be
 * one sixtieth of a second, which the stream test relies on for its exact counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// A system on its own object that bursts `count` particles at the start of a one-shot cycle.
ParticleSystem* MakeBurst(int count, float lifetime, Transform* parent = nullptr) {
    auto* ps = CreateGameObject("burst", parent)->AddComponent<ParticleSystem>();
    ps->duration = 0.1f;
    // One burst at time 0 of the cycle, so the particles appear in the first frame after Play.
    ps->bursts = {{0, count}};
    ps->startLifetime = lifetime;
    return ps;
}

TEST(ParticleSystem, BurstEmitsCountThenDiesAfterLifetime) {
    TestWorld world;
    ParticleSystem* ps = MakeBurst(12, 0.5f);
    world.Step(); // first frame: the system starts but was never played
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->StillAlive());

    ps->Play();
    EXPECT_TRUE(ps->StillAlive()); // playing counts as alive before the first particle
    world.Step();
    EXPECT_EQ(ps->ParticleCount(), 12);

    // The particles are now about 0.4 s into a life of 0.5 s, while emission stopped long before.
    world.StepSeconds(0.4f);
    EXPECT_EQ(ps->ParticleCount(), 12);
    EXPECT_FALSE(ps->IsEmitting()); // the 0.1 s cycle has ended
    EXPECT_TRUE(ps->StillAlive());

    // This brings their age to about 0.55 s, past the 0.5 s lifetime.
    world.StepSeconds(0.15f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->StillAlive());
    // A finished system is still a live component: handles to it must not read empty.
    EXPECT_TRUE(Ref<ParticleSystem>(ps));
}

TEST(ParticleSystem, ActiveChildSystemKeepsParentAlive) {
    TestWorld world;
    ParticleSystem* parent = MakeBurst(3, 0.2f);
    // The object in between has no particle system, so the search for living descendants must pass
    // through it.
    Transform* middle = &CreateGameObject("middle", &parent->transform())->transform();
    ParticleSystem* grandchild = MakeBurst(3, 1.0f, middle);
    world.Step();

    parent->Play(); // plays the descendants too
    // Half a second outlasts the parent's 0.2 s particles but not the grandchild's, which live for
    // 1 s.
    world.StepSeconds(0.5f);
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_EQ(grandchild->ParticleCount(), 3);
    // With false the parent answers for itself alone; the default call on the next line asks its
    // descendants too.
    EXPECT_FALSE(parent->StillAlive(false));
    EXPECT_TRUE(parent->StillAlive());

    // A child on a switched-off object is frozen, so it no longer holds the effect open.
    middle->gameObject().SetActive(false);
    EXPECT_FALSE(parent->StillAlive());
    middle->gameObject().SetActive(true);
    // No frame ran while the object was off, so the particles go on from 0.5 s and pass their 1 s
    // life at about 1.1 s.
    world.StepSeconds(0.6f);
    EXPECT_FALSE(parent->StillAlive());
}

TEST(ParticleSystem, GravityPullsDownAndDragSlows) {
    TestWorld world;
    ParticleSystem* falling = MakeBurst(1, 5);
    // With no starting speed, all of the motion comes from gravity, whatever the heading.
    falling->startSpeed = 0;
    falling->gravity = 10;
    ParticleSystem* dragged = MakeBurst(1, 5);
    // Heading 0 with no spread points exactly along x, which takes the random draw out of the
    // result.
    dragged->direction = 0;
    dragged->spread = 0;
    dragged->startSpeed = 4;
    dragged->drag = 2;
    world.Step();
    falling->Play();
    dragged->Play();
    world.Step();
    // The step before this emitted the particles, so they now have one full second of flight
    // behind them.
    world.StepSeconds(1);

    const Particle& f = falling->Particles().front();
    // The wide tolerance leaves room for moving in whole frames, which can miss the exact curve by
    // about 0.08 at 60 frames a second.
    EXPECT_NEAR(f.position.y, -5.0f, 0.15f); // ½·g·t² after one second
    EXPECT_NEAR(f.velocity.y, -10.0f, 0.01f);
    EXPECT_FLOAT_EQ(f.position.x, 0);

    const Particle& d = dragged->Particles().front();
    // Drag decays the speed exponentially: 4·e^-2 is about 0.54. Taking off 2/60 of the speed each
    // frame would give about 0.52 and miss the tolerance of 0.01.
    EXPECT_NEAR(d.velocity.x, 4 * std::exp(-2.0f), 0.01f);
    EXPECT_NEAR(d.velocity.y, 0, 1e-5f);
}

TEST(ParticleSystem, ColourAndSizeFollowTheirLifeRamps) {
    TestWorld world;
    ParticleSystem* ps = MakeBurst(1, 1);
    ps->startColor = Color(1, 0.5f, 0, 1);
    // The end colour is a factor on the start colour, so white with alpha 0 keeps the tint and
    // fades the particle out.
    ps->colorOverLifeEnd = Color::White().WithAlpha(0);
    ps->startSize = 0.4f;
    // The size ramp is a factor as well: the particle grows from 1 to 3 times its start size of
    // 0.4.
    ps->sizeOverLifeStart = 1;
    ps->sizeOverLifeEnd = 3;
    world.Step();
    ps->Play();
    world.Step();
    // In the frame that emits it a particle is at the very start of its ramps and shows its start
    // values unchanged.
    EXPECT_EQ(ps->Particles().front().color, Color(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(ps->Particles().front().size, 0.4f);

    world.StepSeconds(0.5f);
    const Particle& half = ps->Particles().front();
    EXPECT_NEAR(half.color.a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(half.color.g, 0.5f); // tint channels are kept, only alpha fades
    // Half way between 1 and 3 is 2, and 2 × 0.4 gives 0.8.
    EXPECT_NEAR(half.size, 0.8f, 0.02f);

    // An ease-out ramp is past its linear value at half life.
    ps->Clear();
    ps->colorEase = ParticleEase::OutQuad;
    ps->Play();
    world.Step();
    world.StepSeconds(0.5f);
    // Ease-out at half life gives 1 - (1 - 0.5)² = 0.75, so alpha has fallen from 1 to 0.25, where
    // the linear ramp gave 0.5.
    EXPECT_NEAR(ps->Particles().front().color.a, 0.25f, 0.02f);
}

TEST(ParticleSystem, StopEndsEmissionAndLiveParticlesFinish) {
    TestWorld world;
    auto* ps = CreateGameObject("stream")->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 0.5f;
    ps->rateOverTime = 60;
    // At 60 frames a second 0.26 s is 15.6 frames. A particle therefore shows at ages 0 to 15
    // frames, which makes 16 at a time.
    ps->startLifetime = 0.26f;
    world.Step();
    ps->Play();
    world.StepSeconds(1);
    EXPECT_EQ(ps->ParticleCount(), 16); // one a frame, each living just over 15 frames
    EXPECT_TRUE(ps->IsEmitting());      // looping carries on past its cycle

    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    // Nothing new comes in this frame, and the oldest particle passes its lifetime.
    world.Step();
    EXPECT_EQ(ps->ParticleCount(), 15);
    // Another 15 frames bring even the youngest to 16 frames, about 0.267 s, which is past 0.26 s.
    world.StepSeconds(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->StillAlive());
}

TEST(ParticleSystem, LoopingRepeatsBurstsAndMaxParticlesCaps) {
    TestWorld world;
    // A life of 10 s means that no particle dies during the test, so the counts show emission
    // alone.
    ParticleSystem* ps = MakeBurst(4, 10);
    ps->looping = true;
    ps->duration = 0.25f;
    ps->maxParticles = 10;
    world.Step();
    ps->Play();
    world.Step();
    EXPECT_EQ(ps->ParticleCount(), 4);
    world.StepSeconds(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 8);
    world.StepSeconds(0.25f);
    // The third burst would make 12, but with the cap at 10 only two of its four particles are
    // added.
    EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST(ParticleSystem, PlayKeepsFlyingParticlesAndClearRemovesThem) {
    TestWorld world;
    ParticleSystem* ps = MakeBurst(5, 2);
    world.Step();
    ps->Play();
    world.Step();
    // The second Play restarts the cycle and its burst, while the first five, with a life of 2 s,
    // are still flying.
    ps->Play();
    world.Step();
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST(ParticleSystem, DirectionFollowsTheObjectsTurnAndSpaceDecidesWhoMoves) {
    TestWorld world;
    ParticleSystem* worldSpace = MakeBurst(3, 5);
    ParticleSystem* localSpace = MakeBurst(3, 5);
    localSpace->simulationSpace = SimulationSpace::Local;
    for (ParticleSystem* ps : {worldSpace, localSpace}) {
        ps->direction = 0;
        ps->spread = 0;
        ps->startSpeed = 1;
        // Both objects stand at (2, 1). One second at speed 1 along the turned heading ends at (2,
        // 2).
        ps->transform().SetPositionAndRotation({2, 1, 0}, Quaternion::AngleZ(90));
    }
    world.Step();
    worldSpace->Play();
    localSpace->Play();
    world.Step();
    world.StepSeconds(1);

    // Heading 0 in an object turned by 90 degrees flies up.
    for (ParticleSystem* ps : {worldSpace, localSpace}) {
        const Vector3 p = ps->WorldPosition(ps->Particles().front());
        EXPECT_NEAR(p.x, 2, 1e-4f);
        EXPECT_NEAR(p.y, 2, 0.02f);
    }

    // No frame runs after the move, so the difference comes from how WorldPosition reads the
    // particle: a world-space one stays at x = 2, a local one is carried along with its object to
    // x = -3.
    worldSpace->transform().SetPosition({-3, 0, 0});
    localSpace->transform().SetPosition({-3, 0, 0});
    EXPECT_NEAR(worldSpace->WorldPosition(worldSpace->Particles().front()).x, 2, 1e-4f);
    EXPECT_NEAR(localSpace->WorldPosition(localSpace->Particles().front()).x, -3, 1e-4f);
    // A local particle's world rotation includes the 90 degree turn of its object.
    EXPECT_NEAR(localSpace->WorldRotation(localSpace->Particles().front()), 90, 1e-3f);
}

TEST(ParticleSystem, SameSeedGivesSameParticlesAndDrawsStayInRange) {
    auto run = [](std::uint64_t seed) {
        // The world's seed decides the random draws, so each run builds a new world and shares no
        // state with the one before.
        TestWorld world(seed);
        ParticleSystem* ps = MakeBurst(20, 1);
        ps->startSpeed = {1, 3};
        ps->startSize = {0.1f, 0.3f};
        ps->radius = 0.5f;
        ps->direction = 90;
        // The spread is the full width of the fan: 60 degrees around 90 gives headings from 60 to
        // 120.
        ps->spread = 60;
        world.Step();
        ps->Play();
        world.Step();
        for (const Particle& p : ps->Particles()) {
            const float speed = p.velocity.Length();
            EXPECT_GE(speed, 1 - 1e-4f);
            EXPECT_LE(speed, 3 + 1e-4f);
            EXPECT_GE(p.startSize, 0.1f);
            EXPECT_LE(p.startSize, 0.3f);
            // Checked right after the emitting frame, while the particles are still where they
            // were born, within the radius around the origin.
            EXPECT_LE(p.position.Length(), 0.5f + 1e-4f);
            const float heading = std::atan2(p.velocity.y, p.velocity.x) / Mathf::Deg2Rad;
            EXPECT_NEAR(heading, 90, 30.01f);
        }
        return ps->Particles();
    };
    const auto a = run(7);
    const auto b = run(7);
    const auto c = run(8);
    // Fatal on purpose, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_NE(a.front().velocity, c.front().velocity);
}

} // namespace
} // namespace zuno
