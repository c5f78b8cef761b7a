/*
 * Runs coroutines owned by components and checks on which frame each resumes, and how it ends: by
 * finishing, by being stopped, or with its component. Starting a routine runs it up to its first
 * wait; the rest runs only as the engine is stepped. Worker's routines log the frame number as
 * they go, so timing is checked by comparing those marks with the steps taken. A scheduler count
 * of zero shows that no routine is left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// Frames and Seconds mark before their first wait, so starting them adds a mark at once.
// RealSeconds and Forever mark only after a wait, and the expected counts below depend on that
// difference.
struct Worker : Component {
    std::vector<std::uint64_t> marks;
    void Mark() { marks.push_back(Time::FrameCount()); }

    Routine Frames(int n) {
        Mark();
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Mark();
        }
    }
    Routine Seconds(float s) {
        Mark();
        co_await WaitSeconds(s);
        Mark();
    }
    Routine RealSeconds(float s) {
        co_await WaitRealSeconds(s);
        Mark();
    }
    // Has no end of its own, so it leaves the scheduler only when it is stopped or its component
    // goes.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            Mark();
        }
    }
};

TEST(Routine, RunsSynchronouslyToTheFirstWaitThenOncePerFrame) {
    TestWorld world;
    auto* w = CreateGameObject("w")->AddComponent<Worker>();
    w->StartRoutine(w->Frames(2));
    EXPECT_EQ(w->marks, (std::vector<std::uint64_t>{0}));
    // The two waits use two of these steps; the third shows that a finished routine adds no more
    // marks.
    world.Step(3);
    EXPECT_EQ(w->marks, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(world.engine().scheduler().Count(), 0u);
}

TEST(Routine, GameSecondsCountWholeFramesAndStandStillAtTimeScaleZero) {
    TestWorld world;
    auto* w = CreateGameObject("w")->AddComponent<Worker>();
    world.Step();
    w->StartRoutine(w->Seconds(0.3f)); // from frame 1: due at frame 19
    // 0.3 s is 18 frames of 1/60 s, so 17 steps reach frame 18 with only the starting mark.
    world.Step(17);
    EXPECT_EQ(w->marks.size(), 1u);
    world.Step();
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_EQ(w->marks[1], 19u);

    // A zero wait still yields to the next frame.
    w->marks.clear();
    w->StartRoutine(w->Seconds(0));
    EXPECT_EQ(w->marks.size(), 1u);
    world.Step();
    EXPECT_EQ(w->marks.size(), 2u);

    w->marks.clear();
    Time::SetTimeScale(0);
    w->StartRoutine(w->Seconds(0.1f));
    w->StartRoutine(w->RealSeconds(0.1f));
    // 600 frames far exceed both 0.1 s waits, so a game-time wait that still advanced would add a
    // third mark.
    world.Step(600);
    EXPECT_EQ(w->marks.size(), 2u); // the start of the game-time wait and the real-time one
}

// A wait of a decimal number of seconds ends on the frame whose clock reaches it, although
// float steps summed in double land a hair short of the decimal value.
enum class DueWait {
    GameSeconds,
    RealSeconds,
    DelayedCall
};

// The step is the length of one frame in seconds; frames counts the steps from the start of the
// wait to its end.
struct DueCase {
    const char* name;
    float step;
    float timeScale;
    float seconds;
    DueWait kind;
    std::uint64_t frames;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw bytes.
void PrintTo(const DueCase& c, std::ostream* out) { *out << c.name; }

class RoutineDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(RoutineDue, EndsOnTheFrameThatReachesItsTime) {
    const DueCase c = GetParam();
    // The frame length differs from case to case, so the engine is built here with the case's own
    // step.
    Engine engine(EngineConfig{true, c.step, 1});
    Time::SetTimeScale(c.timeScale);
    auto* w = CreateGameObject("w")->AddComponent<Worker>();
    engine.Step(); // start away from zero, as the game does
    switch (c.kind) {
    case DueWait::GameSeconds: w->StartRoutine(w->Seconds(c.seconds)); break;
    case DueWait::RealSeconds: w->StartRoutine(w->RealSeconds(c.seconds)); break;
    case DueWait::DelayedCall: w->WaitAndDo(c.seconds, [w] { w->Mark(); }); break;
    }
    // Seconds has already marked once by now and the other two kinds have not, so the checks count
    // from here.
    const std::size_t before = w->marks.size();
    engine.Step(static_cast<int>(c.frames) - 1);
    EXPECT_EQ(w->marks.size(), before) << "ended a frame early";
    engine.Step();
    ASSERT_EQ(w->marks.size(), before + 1) << "did not end on its frame";
    // The wait began on frame 1, so a wait of 3 frames marks on frame 4.
    EXPECT_EQ(w->marks.back(), 1 + c.frames);
}

// The expected frames are seconds / (step * timeScale). In slow motion a frame adds 1/60 * 0.3 =
// 0.005 s of game time, so 0.1 s takes 20 frames.
INSTANTIATE_TEST_SUITE_P(
    Routine, RoutineDue,
    ::testing::Values(DueCase{"Tenths", 0.1f, 1, 0.3f, DueWait::GameSeconds, 3},
                      DueCase{"TenthsSixFrames", 0.1f, 1, 0.6f, DueWait::GameSeconds, 6},
                      DueCase{"Fiftieths", 0.02f, 1, 0.3f, DueWait::GameSeconds, 15},
                      DueCase{"TwentiethsRealTime", 0.05f, 1, 0.15f, DueWait::RealSeconds, 3},
                      DueCase{"TenthsDelayedCall", 0.1f, 1, 0.3f, DueWait::DelayedCall, 3},
                      DueCase{"SixtiethsLongWait", 1.0f / 60, 1, 241.0f / 60, DueWait::GameSeconds, 241},
                      DueCase{"SixtiethsSlowMotion", 1.0f / 60, 0.3f, 0.1f, DueWait::GameSeconds, 20}),
    [](const ::testing::TestParamInfo<DueCase>& info) { return std::string(info.param.name); });

TEST(Routine, StopsByHandleAndWithItsComponent) {
    TestWorld world;
    auto* w = CreateGameObject("w")->AddComponent<Worker>();
    RoutineHandle h = w->StartRoutine(w->Forever());
    world.Step(2);
    EXPECT_TRUE(w->IsRunning(h));
    w->StopRoutine(h);
    EXPECT_FALSE(w->IsRunning(h));
    world.Step(2);
    EXPECT_EQ(w->marks.size(), 2u);

    auto* other = CreateGameObject("o")->AddComponent<Worker>();
    other->StartRoutine(other->Forever());
    world.Step();
    Destroy(&other->gameObject());
    world.Step(3);
    // Zero covers both the routine stopped by its handle and the one whose object was destroyed.
    EXPECT_EQ(world.engine().scheduler().Count(), 0u);
}

TEST(Routine, RoutinesRunInTheOrderTheyWereStarted) {
    TestWorld world;
    std::vector<int> order;
    struct Orderly : Component {
        std::vector<int>* order = nullptr;
        Routine Tag(int n) {
            co_await NextFrame();
            order->push_back(n);
        }
    };
    auto* a = CreateGameObject("a")->AddComponent<Orderly>();
    auto* b = CreateGameObject("b")->AddComponent<Orderly>();
    a->order = b->order = &order;
    // The starts alternate between the components, beginning with the one created second. Running
    // them component by component would give 2, 1, 3 or 1, 3, 2 instead.
    b->StartRoutine(b->Tag(1));
    a->StartRoutine(a->Tag(2));
    b->StartRoutine(b->Tag(3));
    world.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Routine, DelayedCallsByNameCancelEveryPendingCallOfThatName) {
    TestWorld world;
    auto* w = CreateGameObject("w")->AddComponent<Worker>();
    int hides = 0, shows = 0;
    w->Invoke("Hide", 0.2f, [&] { ++hides; });
    w->Invoke("Hide", 0.5f, [&] { ++hides; });
    w->Invoke("Show", 0.2f, [&] { ++shows; });
    RoutineHandle later = w->WaitAndDo(0.2f, [&] { ++shows; });
    EXPECT_TRUE(w->IsInvoking("Hide"));
    w->CancelInvoke("Hide");
    EXPECT_FALSE(w->IsInvoking("Hide"));
    EXPECT_TRUE(w->IsRunning(later)); // WaitAndDo is not a named call
    // One second passes both Hide delays, 0.2 and 0.5, so a call that survived the cancel would be
    // counted.
    world.StepSeconds(1);
    EXPECT_EQ(hides, 0);
    EXPECT_EQ(shows, 2);
}

TEST(Routine, ARoutineMayDestroyItsOwnComponent) {
    TestWorld world;
    struct SelfDestruct : Component {
        Routine Go() {
            co_await NextFrame();
            // The coroutine is still executing when its owner is destroyed, so its frame must stay
            // valid until the next co_await suspends it.
            Destroy(&gameObject());
            co_await NextFrame();
            ADD_FAILURE() << "resumed after its component was destroyed";
        }
    };
    auto* s = CreateGameObject("s")->AddComponent<SelfDestruct>();
    s->StartRoutine(s->Go());
    world.Step(3);
    EXPECT_EQ(world.engine().scheduler().Count(), 0u);
    EXPECT_EQ(world.scene().LiveObjectCount(), 0u);
}

} // namespace
} // namespace zuno
