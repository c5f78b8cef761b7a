/*
 * Drives the hold-Escape hint frame by frame and checks its scale, its sounds and the engine's
 * quit request. A tap shows the panel for a while, a long enough hold quits, and letting go or
 * pausing keeps the hold from adding up. The frame counts rest on 60 frames to the second.
 */
#include <gtest/gtest.h>

#include "content/scenes/BootScene.h"
#include "input/HoldEscToQuit.h"
#include "presentation/Tweener.h"
#include "testkit/TestAudio.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::AddTestAudio;
using testkit::TakeSounds;
using testkit::TestWorld;

// The sounds, in order, that one showing or one hiding of the panel plays.
const std::vector<int> Feedback{25, 1};

// The play scene's hint panel, laid out at scale 1 and hidden on its first frame.
struct Hint {
    TestWorld world;
    HoldEscToQuit* hint = nullptr;

    Hint() {
        AddTestAudio();
        CreateGameObject("Tweener")->AddComponent<Tweener>();
        hint = AddHoldEscHint();
        world.Step();
    }
    Vector3 Scale() const { return hint->transform().LocalScale(); }
    bool Quit() { return world.engine().QuitRequested(); }
};

TEST(HoldEscToQuit, ATapShowsTheHintAndItHidesTwoSecondsLater) {
    Hint h;
    EXPECT_EQ(h.Scale(), Vector3::Zero());
    // The full size is remembered although the panel itself is now at scale zero.
    EXPECT_EQ(h.hint->targetSize, Vector3::One());
    EXPECT_TRUE(TakeSounds(h.world).empty());

    h.world.KeyDown(Key::Escape);
    h.world.Step();
    h.world.KeyUp(Key::Escape);
    EXPECT_EQ(TakeSounds(h.world), Feedback);
    h.world.StepSeconds(1);
    EXPECT_NEAR(h.Scale().x, 1, 1e-3f);
    EXPECT_TRUE(TakeSounds(h.world).empty());
    // Two seconds after the one held frame.
    h.world.Step(119 - 60);
    EXPECT_TRUE(TakeSounds(h.world).empty());
    // StepSeconds(1) ran 60 frames and the step after it 59, so this is frame 120 since the
    // release: two seconds.
    h.world.Step();
    EXPECT_EQ(TakeSounds(h.world), Feedback);
    h.world.StepSeconds(0.5f);
    EXPECT_NEAR(h.Scale().x, 0, 1e-3f);
    EXPECT_FALSE(h.Quit());
    EXPECT_FALSE(h.world.log().Contains("Quit"));
}

TEST(HoldEscToQuit, QuitsOnTheFirstFramePastOneAndAHalfSecondsOfHolding) {
    Hint h;
    h.world.KeyDown(Key::Escape);
    h.world.Step(90); // 1.5 s held: not yet
    EXPECT_FALSE(h.Quit());
    // Frame 91 is the first with more than 1.5 s held; reaching the limit exactly is not enough.
    h.world.Step();
    EXPECT_TRUE(h.Quit());
    EXPECT_TRUE(h.world.log().Contains("Quit"));
}

TEST(HoldEscToQuit, ReleasingStartsTheCountAgain) {
    Hint h;
    h.world.KeyDown(Key::Escape);
    h.world.Step(80);
    h.world.KeyUp(Key::Escape);
    h.world.Step();
    EXPECT_EQ(h.hint->escHeldFor, 0);
    h.world.KeyDown(Key::Escape);
    // Together the two holds make 160 frames, well past the limit of 90, so a count that carried
    // over would have quit by now.
    h.world.Step(80);
    EXPECT_FALSE(h.Quit());
    // The panel stayed up through both holds: one show sound per press, no hide between.
    EXPECT_EQ(TakeSounds(h.world), (std::vector<int>{25, 1, 25, 1}));
    // 80 + 11 = 91 frames in this hold alone.
    h.world.Step(11);
    EXPECT_TRUE(h.Quit());
}

TEST(HoldEscToQuit, APausedGameNeverQuits) {
    Hint h;
    // The hold is counted in scaled time, so at scale zero it stays at 0 however many frames pass.
    Time::SetTimeScale(0);
    h.world.KeyDown(Key::Escape);
    h.world.StepSeconds(10);
    EXPECT_FALSE(h.Quit());
    EXPECT_EQ(h.hint->escHeldFor, 0);
}

} // namespace
} // namespace zuno
