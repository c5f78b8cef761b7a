/*
 * Exercises EffectManager, which lends out copies of effect templates and keeps one queue of
 * finished copies for each template index. AddEffect takes a copy from the queue or clones a new
 * one; AutoEnd watches its particle system and hands the copy back once that is dead. The tests
 * follow this loop with small counted effects, then run the templates of the real play scene
 * through it. They also cover how the manager behaves beside a duplicate and across scene loads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/AutoEnd.h"
#include "audio/EffectManager.h"
#include "content/effects/Effects.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// An effect of one particle living `lifetime` seconds; counts how often it is cloned.
Prefab<AutoEnd> CountedEffect(int* clones, float lifetime) {
    // The counter is kept by pointer and raised whenever the template is built, so it must outlive
    // the manager holding the template.
    return {[clones, lifetime] {
        ++*clones;
        GameObject* go = CreateGameObject("effect");
        auto* ps = go->AddComponent<ParticleSystem>();
        // A single burst at time 0 emits the one particle, and emission is over after 0.05 s. The
        // effect's life therefore depends on `lifetime` alone.
        ps->duration = 0.05f;
        ps->bursts = {{0, 1}};
        ps->startLifetime = lifetime;
        return go->AddComponent<AutoEnd>();
    }};
}

EffectManager* MakeManager(Scene& scene, std::vector<Prefab<AutoEnd>> effects) {
    ConstructionScope scope(scene); // the templates are set before the manager's creation call
    auto* manager = CreateGameObject("Effects")->AddComponent<EffectManager>();
    manager->effects = std::move(effects);
    return manager;
}

// Gives null for an effect whose root carries no particle system.
ParticleSystem* SystemOf(GameObject* effect) { return effect->GetComponent<ParticleSystem>(); }

// Live particles of an effect, its child systems included.
int LiveParticles(const Transform& t) {
    int count = 0;
    if (auto* ps = t.gameObject().GetComponent<ParticleSystem>()) count += ps->ParticleCount();
    for (const Transform* child : t.Children()) count += LiveParticles(*child);
    return count;
}

// Steps until the copy has gone back to its queue; false when that takes longer than `seconds`.
bool StepUntilQueued(TestWorld& world, GameObject* effect, float seconds) {
    // Counts frames at 60 a second, so 5 s allows 300. The state is read after every step, and the
    // wait ends in the frame of the return.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        world.Step();
        if (!effect->ActiveSelf()) return true;
    }
    return false;
}

class EffectPool : public ::testing::Test {
protected:
    // The order of these members matters: the manager's initialiser uses both the world and the
    // counter. Both templates share that counter, so it gives the total over both indices.
    TestWorld world;
    int clones = 0;
    EffectManager* manager = MakeManager(world.scene(), {CountedEffect(&clones, 0.3f), CountedEffect(&clones, 0.3f)});
};

TEST_F(EffectPool, ClonesOnlyWhatIsInUseAtOnce) {
    EXPECT_EQ(clones, 0); // nothing is made ahead of need
    EXPECT_EQ(EffectManager::Instance.Get(), manager);

    GameObject* first = manager->AddEffect(0, {1, 1, 0}, 0);
    EXPECT_EQ(clones, 1);
    // 0.1 s into a particle life of 0.3 s the first copy is still in use, so the second request
    // has to clone.
    world.StepSeconds(0.1f);
    GameObject* second = manager->AddEffect(0, {2, 1, 0}, 0);
    EXPECT_EQ(clones, 2);
    EXPECT_NE(first, second);

    world.StepSeconds(0.5f);
    EXPECT_EQ(manager->QueuedCount(0), 2u);
    GameObject* third = manager->AddEffect(0, {0, 0, 0}, 0);
    GameObject* fourth = manager->AddEffect(0, {0, 0, 0}, 0);
    EXPECT_EQ(clones, 2);
    // Both copies may come back in the same frame, so either order is accepted. What counts is
    // that the same two objects are used again.
    EXPECT_TRUE((third == first && fourth == second) || (third == second && fourth == first));
    EXPECT_EQ(manager->QueuedCount(0), 0u);

    // Each index keeps its own queue.
    manager->AddEffect(1, {0, 0, 0}, 0);
    // Two requests had emptied queue 0, and index 1 has never had a copy, so the shared counter
    // goes from 2 to 3.
    EXPECT_EQ(clones, 3);
}

TEST_F(EffectPool, PlacesTheCopyInWorldSpaceUnderTheManager) {
    // The manager is moved and turned so that a placement in its local space would miss the values
    // checked below.
    manager->transform().SetPositionAndRotation({3, -2, 0}, Quaternion::AngleZ(45));
    GameObject* effect = manager->AddEffect(0, {1.5f, 2, 0}, 30);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().Parent(), &manager->transform());
    EXPECT_NEAR(effect->transform().Position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(effect->transform().Position().y, 2, 1e-5f);
    EXPECT_NEAR(effect->transform().Rotation().ZDegrees(), 30, 1e-3f);
    EXPECT_TRUE(effect->ActiveSelf());
    // The copy has its particle system before its first frame, already playing.
    EXPECT_EQ(effect->GetComponent<AutoEnd>()->ps.Get(), SystemOf(effect));
    EXPECT_TRUE(SystemOf(effect)->IsEmitting());

    // Emission waits for the frame, so it starts where the copy was placed.
    world.Step();
    // Exactly one particle also shows that the early start of the system did not emit twice.
    ASSERT_EQ(SystemOf(effect)->ParticleCount(), 1);
    EXPECT_NEAR(SystemOf(effect)->Particles().front().position.x, 1.5f, 1e-5f);
}

TEST_F(EffectPool, ReusesTheCopyReturnedFirst) {
    // Taken first but given the longer life of 0.6 s, this copy comes back last. Order of return
    // and order of taking thus differ, and only a queue ordered by return passes.
    GameObject* longer = manager->AddEffect(0, {0, 0, 0}, 0);
    GameObject* shorter = manager->AddEffect(0, {0, 0, 0}, 0);
    SystemOf(longer)->startLifetime = 0.6f; // emission happens on the next frame, with these values
    SystemOf(shorter)->startLifetime = 0.1f;
    world.StepSeconds(1);
    ASSERT_EQ(manager->QueuedCount(0), 2u);

    EXPECT_EQ(manager->AddEffect(0, {0, 0, 0}, 0), shorter);
    EXPECT_EQ(manager->AddEffect(0, {0, 0, 0}, 0), longer);
}

TEST_F(EffectPool, DeadEffectIsQueuedInactiveInTheFrameItIsFoundDead) {
    GameObject* effect = manager->AddEffect(0, {0, 0, 0}, 0);
    // A Ref turns empty when its object is destroyed, which tells a kept copy from a destroyed one
    // later on.
    Ref<GameObject> handle(effect);
    ParticleSystem* ps = SystemOf(effect);
    bool died = false;
    // The three facts are compared after every frame, so a copy that dies but is queued or
    // switched off one frame late fails here.
    for (int frame = 0; frame < 60 && !died; ++frame) {
        world.Step();
        died = !ps->StillAlive();
        EXPECT_EQ(effect->ActiveSelf(), !died);
        EXPECT_EQ(manager->QueuedCount(0), died ? 1u : 0u);
    }
    ASSERT_TRUE(died);

    // Further frames must not queue the dead copy a second time; the count has to stay at 1.
    world.Step(3);
    EXPECT_TRUE(handle); // kept, not destroyed
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(effect->transform().Parent(), &manager->transform());
    EXPECT_EQ(manager->QueuedCount(0), 1u);
}

TEST_F(EffectPool, DuplicateManagerRemovesItself) {
    GameObject* effect = manager->AddEffect(0, {0, 0, 0}, 0);
    EffectManager* duplicate = MakeManager(world.scene(), {CountedEffect(&clones, 1)});
    Ref<GameObject> duplicateObject(&duplicate->gameObject());
    EXPECT_FALSE(duplicateObject);
    EXPECT_EQ(EffectManager::Instance.Get(), manager);
    EXPECT_TRUE(StepUntilQueued(world, effect, 1)); // the first manager still takes its copies back
    EXPECT_EQ(manager->QueuedCount(0), 1u);
}

TEST_F(EffectPool, UnknownIndexGivesNothing) {
    // The fixture has two templates, so 2 is the first index past the end. Neither bad index may
    // clone anything.
    EXPECT_EQ(manager->AddEffect(2, {0, 0, 0}, 0), nullptr);
    EXPECT_EQ(manager->AddEffect(-1, {0, 0, 0}, 0), nullptr);
    EXPECT_EQ(clones, 0);
}

TEST(EffectManagerBare, EffectWithoutParticleSystemNeverReturns) {
    TestWorld world;
    EffectManager* manager =
        MakeManager(world.scene(), {{[] { return CreateGameObject("bare")->AddComponent<AutoEnd>(); }}});
    GameObject* bare = manager->AddEffect(0, {0, 0, 0}, 0);
    ASSERT_NE(bare, nullptr);
    // With no particle system there is nothing to find dead, so the copy stays active and is never
    // queued. An effect template needs a particle system for its copies to be reused.
    world.StepSeconds(1);
    EXPECT_TRUE(bare->ActiveSelf());
    EXPECT_EQ(manager->QueuedCount(0), 0u);
}

TEST(EffectManagerScenes, NextScenesManagerStartsWithEmptyQueues) {
    TestWorld world;
    int clones = 0;
    // The builder runs again on each load, so every load of "Main" makes its own manager, while
    // the counter adds up over both.
    world.engine().scenes().Register("Main",
                                     [&clones](Scene& scene) { MakeManager(scene, {CountedEffect(&clones, 0.2f)}); });
    ASSERT_TRUE(world.engine().scenes().LoadNow("Main"));
    EffectManager* first = EffectManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    Ref<EffectManager> firstHandle(first);
    Ref<GameObject> oldCopy(first->AddEffect(0, {0, 0, 0}, 0));
    world.StepSeconds(0.5f);
    // The old copy must be waiting in the queue before the reload, or the empty queue found
    // afterwards would prove nothing.
    ASSERT_EQ(first->QueuedCount(0), 1u);

    auto load = world.engine().scenes().LoadAsync("Main");
    world.Step();
    ASSERT_TRUE(load->isDone);
    EffectManager* second = EffectManager::Instance.Get();
    ASSERT_NE(second, nullptr);
    // Unlike the audio manager, this one does not outlive its scene, and its queued copies go with
    // it.
    EXPECT_FALSE(firstHandle);
    EXPECT_FALSE(oldCopy); // went with its scene
    EXPECT_EQ(second->QueuedCount(0), 0u);
    GameObject* fresh = second->AddEffect(0, {0, 0, 0}, 0);
    // One clone for each manager: the second could not reuse the first one's copy.
    EXPECT_EQ(clones, 2);
    EXPECT_NE(Ref<GameObject>(fresh), oldCopy);
}

// Every template of the play scene builds, shows particles and hands itself back in time.
TEST(EffectTemplates, EachPlaysAndReturnsToItsPoolWithinFiveSeconds) {
    TestWorld world;
    const auto templates = MakeEffectTemplates();
    // The four effects named in the game use indices 0 to 3, so fewer templates would leave some
    // of them without a picture.
    ASSERT_GE(templates.size(), 4u);
    EffectManager* manager = MakeManager(world.scene(), templates);
    for (int index = 0; index < static_cast<int>(templates.size()); ++index) {
        SCOPED_TRACE(index);
        GameObject* effect = manager->AddEffect(index, {4.5f, 2, 0}, 0);
        ASSERT_NE(effect, nullptr);
        world.Step();
        // Children are counted as well, because a template may emit from child systems only.
        EXPECT_GT(LiveParticles(effect->transform()), 0);
        EXPECT_TRUE(StepUntilQueued(world, effect, 5));
        EXPECT_EQ(manager->QueuedCount(index), 1u);

        // A reused copy plays again the same way.
        EXPECT_EQ(manager->AddEffect(index, {0, 0, 0}, 90), effect);
        // The second wait returns the copy after its reuse, so nothing from this index is still
        // playing when the next one starts.
        EXPECT_TRUE(StepUntilQueued(world, effect, 5));
    }
}

} // namespace
} // namespace zuno
