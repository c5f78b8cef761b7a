/*
 * Checks the core engine rules on a TestWorld that is advanced by hand, one Step per frame. Probe
 * components write each lifecycle call into a journal, and the tests compare it with the exact
 * sequence expected. Other tests cover handles, scene loads, prefabs, the transform and
 * active-state hierarchy, clocks, input edges and random draws. Many of the checks are about
 * timing: what takes effect inside the call itself and what waits for the next Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// Records the engine calls it receives into a shared journal.
struct Probe : Component {
    // Not owned, and null until a test sets it, so calls that come earlier leave no trace. It must
    // outlive the world, since teardown calls OnDestroy.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void Awake() override { Note("awake"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }
    // The tag is read at the time of the call, so a probe tagged "a" writes "a:start".
    void Note(const char* what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
};

TEST(Engine, HandlesReadEmptyAtOnceAndMemoryGoesAtFrameEnd) {
    TestWorld world;
    GameObject* go = CreateGameObject("thing");
    GameObject* child = CreateGameObject("child", &go->transform());
    auto* probe = child->AddComponent<Probe>();
    Ref<GameObject> ref(go);
    Ref<Probe> probeRef(probe);
    Ref<Transform> childTransform(&child->transform());
    ASSERT_TRUE(ref && probeRef && childTransform);

    // Only the root is destroyed, yet handles to the child's component and transform must read
    // empty as well.
    Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(world.scene().Objects().size(), 2u); // still in memory during this frame
    world.Step();
    EXPECT_EQ(world.scene().Objects().size(), 0u);

    // A slot reused by a new object does not revive the old handle.
    GameObject* fresh = CreateGameObject("fresh");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(fresh).Get(), fresh);
}

TEST(Engine, LifecycleRunsAwakeStartUpdateInOrderAndDefersAwakeInConstruction) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    TestWorld world;
    {
        // Awake calls wait until this scope closes and then run in creation order, before any
        // Step.
        ConstructionScope scope(world.scene());
        auto* a = CreateGameObject("a")->AddComponent<Probe>();
        a->journal = &journal; // set after AddComponent, seen by Awake because construction defers it
        a->tag = "a";
        auto* b = CreateGameObject("b")->AddComponent<Probe>();
        b->journal = &journal;
        b->tag = "b";
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "b:awake"}));
    journal.clear();
    world.Step();
    // Every Start of the frame comes before the first Update, rather than each object running both
    // in turn.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update"}));
    journal.clear();

    // Inactive objects and disabled components get no calls.
    world.scene().Find("a")->SetActive(false);
    world.scene().Find("b")->GetComponent<Probe>()->enabled = false;
    world.Step();
    EXPECT_TRUE(journal.empty());
    // Find still returns the inactive object, and OnDestroy runs inside Destroy, with no Step
    // needed.
    Destroy(world.scene().Find("a"));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:destroy"}));
}

TEST(Engine, ComponentMadeDuringUpdateStartsNextFrame) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    TestWorld world;
    struct Spawner : Component {
        std::vector<std::string>* journal = nullptr;
        // Limits the spawner to one object; otherwise the second frame would add another.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // No construction scope is open here, so Awake runs inside AddComponent, before the
            // journal is assigned.
            auto* p = CreateGameObject("late")->AddComponent<Probe>();
            p->journal = journal;
            p->tag = "late";
        }
    };
    // The spawner records nothing itself; it only passes the journal on to the probe it makes.
    CreateGameObject("spawner")->AddComponent<Spawner>()->journal = &journal;
    world.Step();
    EXPECT_TRUE(journal.empty()); // its Awake ran before the journal was set; no Start yet
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"late:start", "late:update"}));
}

TEST(Transform, ParentsCarryChildrenAndReparentingKeepsTheWorldPose) {
    TestWorld world;
    GameObject* parent = CreateGameObject("parent");
    GameObject* child = CreateGameObject("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    parent->transform().SetPosition({2, 3, 0});
    parent->transform().RotateZ(90);
    parent->transform().SetLocalScale({2, 2, 2});
    // The child's local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees to (0, 2, 0) and
    // moved by (2, 3, 0), which gives (2, 5, 0).
    const Vector3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 5, 1e-5);
    EXPECT_NEAR(child->transform().Rotation().ZDegrees(), 90, 1e-4);

    child->transform().SetParent(nullptr);
    const Vector3 q = child->transform().Position();
    EXPECT_NEAR(q.x, 2, 1e-5);
    EXPECT_NEAR(q.y, 5, 1e-5);
    // With no parent left to supply the factor of 2, the child's own scale has to take it over to
    // keep its world size.
    EXPECT_NEAR(child->transform().LocalScale().x, 2, 1e-5);
    EXPECT_EQ(parent->transform().ChildCount(), 0);

    // Setting a world position under a zero-scale parent stays finite.
    child->transform().SetParent(&parent->transform());
    // Finding the local position means undoing the parent's scale. A plain division by 0 would
    // give infinity, which every later position would inherit.
    parent->transform().SetLocalScale({0, 0, 0});
    child->transform().SetPosition({7, 7, 0});
    EXPECT_TRUE(std::isfinite(child->transform().LocalPosition().x));
}

TEST(Engine, ActiveStateFollowsTheHierarchy) {
    TestWorld world;
    GameObject* parent = CreateGameObject("parent");
    GameObject* child = CreateGameObject("child", &parent->transform());
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // A parent's state hides the child without touching the child's own flag, so the child comes
    // back when the parent does.
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    child->transform().SetParent(nullptr);
    parent->SetActive(false);
    // Once detached, the child no longer follows its former parent.
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST(Engine, PrefabCopiesPointInsideThemselves) {
    TestWorld world;
    struct Holder : Component {
        Ref<Transform> part;
        Vector3 seenAtAwake;
        // Keeps the position as it is during Awake, which shows whether the copy was placed before
        // or after that call.
        void Awake() override { seenAtAwake = transform().Position(); }
    };
    Prefab<Holder> prefab{[] {
        GameObject* root = CreateGameObject("root");
        GameObject* part = CreateGameObject("part", &root->transform());
        auto* h = root->AddComponent<Holder>();
        h->part = Ref(&part->transform());
        return h;
    }};
    Holder* a = Instantiate(prefab, {1, 0, 0});
    Holder* b = Instantiate(prefab, {5, 0, 0});
    // If both copies referred to one shared part, moving or destroying it through one would affect
    // the other.
    EXPECT_NE(a->part.Get(), b->part.Get());
    EXPECT_TRUE(a->part->IsChildOf(a->transform()));
    EXPECT_TRUE(b->part->IsChildOf(b->transform()));
    // The creation call sees the copy already placed.
    EXPECT_EQ(b->seenAtAwake, Vector3(5, 0, 0));
}

TEST(Engine, SceneLoadReplacesAllButPersistentObjectsAndReportsDone) {
    TestWorld world;
    world.engine().scenes().Register("One", [](Scene&) { CreateGameObject("from-one"); });
    world.engine().scenes().Register("Two", [](Scene&) { CreateGameObject("from-two"); });
    ASSERT_TRUE(world.engine().scenes().LoadNow("One"));
    GameObject* keeper = CreateGameObject("keeper");
    // Only this child is passed to DontDestroyOnLoad, but its whole tree has to survive the load.
    GameObject* keeperChild = CreateGameObject("keeper-child", &keeper->transform());
    DontDestroyOnLoad(keeperChild); // marks the root
    Ref<GameObject> one(world.scene().Find("from-one"));

    auto load = world.engine().scenes().LoadAsync("Two");
    // The request alone changes nothing; the swap happens during the next Step.
    EXPECT_FALSE(load->isDone);
    world.Step();
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(one);
    EXPECT_NE(world.scene().Find("from-two"), nullptr);
    EXPECT_NE(world.scene().Find("keeper-child"), nullptr);
    EXPECT_EQ(world.engine().scenes().ActiveSceneName(), "Two");

    auto missing = world.engine().scenes().LoadAsync("Nowhere");
    world.Step(3);
    // An unknown scene still returns a load object, but it never completes, so code that waits on
    // isDone alone would wait forever. The log line is the sign of failure.
    EXPECT_FALSE(missing->isDone);
    EXPECT_TRUE(world.log().Contains("Scene 'Nowhere' is not known and cannot be loaded"));
}

TEST(Engine, ClocksScaleAndCapTheDelta) {
    TestWorld world;
    world.Step(60);
    // 60 steps of 1/60 second make one second.
    EXPECT_NEAR(Time::GameTime(), 1.0f, 1e-4);
    Time::SetTimeScale(0);
    world.Step(60);
    // At time scale 0 game time stands still at 1, while real time goes on to 2 and frames are
    // still counted, up to 120.
    EXPECT_NEAR(Time::GameTime(), 1.0f, 1e-4);
    EXPECT_NEAR(Time::RealTime(), 2.0f, 1e-4);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 60, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 120u);

    Clock clock;
    // A step of 5 seconds is cut to the clock's limit, and this holds for the unscaled delta too.
    clock.Advance(5.0f);
    EXPECT_EQ(clock.unscaledDeltaTime, clock.maxDeltaTime);
}

TEST(Input, EdgesLatchOncePerFrameAndAQuickTapIsNotLost) {
    TestWorld world;
    world.PointerToScreen({100, 200});
    world.Press();
    // Press and release both arrive before the Step, so that one frame reports down and up
    // together while held is already false.
    world.Release();
    world.KeyDown(Key::Escape);
    world.Step();
    EXPECT_TRUE(Input::PrimaryDown());
    EXPECT_TRUE(Input::PrimaryUp());
    EXPECT_FALSE(Input::PrimaryHeld());
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_EQ(Input::PointerPosition(), Vector2(100, 200));
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    // The down edge lasts one frame, but the key counts as held until its release is latched by a
    // Step.
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::PrimaryDown());
    world.KeyUp(Key::Escape);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST(Random, DrawsStayInTheirRangesAndRepeatWithTheSeed) {
    Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        const int n = a.Range(4, 8);
        // Both generators must make the same calls in the same order. That is why b also draws
        // where its result is dropped; skipping one draw would put the two out of step.
        EXPECT_EQ(n, b.Range(4, 8));
        ASSERT_GE(n, 4);
        // The integer range leaves out its upper bound, so 7 is the highest result. The float
        // range below may reach its bound.
        ASSERT_LT(n, 8);
        sawLow |= n == 4;
        sawHigh |= n == 7;
        const float f = a.Range(-0.2f, 0.2f);
        b.Range(-0.2f, 0.2f);
        ASSERT_GE(f, -0.2f);
        ASSERT_LE(f, 0.2f);
        const float v = a.Value();
        b.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(a.Range(3, 3), 3);
}

TEST(Random, GuidHasTheCanonicalForm) {
    const std::string id = NewGuid();
    ASSERT_EQ(id.size(), 36u);
    for (std::size_t i = 0; i < id.size(); ++i) {
        // The dashes split the 32 hex digits into groups of 8, 4, 4, 4 and 12, for 36 characters
        // in all. Letters must be lower case.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(id[i], '-');
        else
            EXPECT_TRUE((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f')) << id;
    }
    EXPECT_NE(id, NewGuid());
}

} // namespace
} // namespace zuno
