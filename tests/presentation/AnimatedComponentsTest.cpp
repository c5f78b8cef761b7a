/*
 * Drives small visual components through simulated frames and compares the transforms they write
 * with the values laid out beforehand. A test builds its own TestWorld, adds the component,
 * advances time with Step or StepSeconds and reads the scale, position or rotation back. A step
 * lasts a sixtieth of a second, so 30 steps and half a second mean the same. The Appearer cases
 * share a fixture because showing and hiding run as tweens, which need a Tweener in the scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Animator.h"
#include "platform/render/Renderers.h"
#include "presentation/Appearer.h"
#include "presentation/FollowCamera.h"
#include "presentation/Mover.h"
#include "presentation/Pulsate.h"
#include "presentation/Pulsater.h"
#include "presentation/RandomPosition.h"
#include "presentation/RandomScale.h"
#include "presentation/Rotator.h"
#include "presentation/Tweener.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {
namespace {

// A panel laid out at scale 2 with a visuals child and an animator, next to the tween engine.
struct AppearerFixture {
    // Declared first, so the world exists before the constructor body creates objects in it and is
    // destroyed after the plain pointers below, which own nothing.
    TestWorld world;
    GameObject* panel;
    GameObject* visuals;
    Appearer* appearer;
    Animator* anim;

    // The panel gets its scale of 2 before the Appearer is added; that laid-out value is the size
    // Show has to bring back. The references are wired before the scope ends and before any frame
    // runs.
    explicit AppearerFixture(float appearAfter) {
        CreateGameObject("Tweener")->AddComponent<Tweener>();
        ConstructionScope scope(world.scene());
        panel = CreateGameObject("Panel");
        panel->transform().SetLocalScale({2, 2, 2});
        visuals = CreateGameObject("Visuals", &panel->transform());
        anim = panel->AddComponent<Animator>();
        appearer = panel->AddComponent<Appearer>();
        appearer->appearAfter = appearAfter;
        appearer->visuals = Ref(visuals);
        appearer->anim = Ref(anim);
        appearer->text = Ref(panel->AddComponent<TextRenderer>());
    }
    Vector3 Scale() const { return panel->transform().LocalScale(); }
};

// Zero is a real delay of no length and makes the panel appear unasked, whereas the -1 of the next
// case means it waits for a call.
TEST(Appearer, PopsInRightAfterItsFirstFrameWithAppearAfterZero) {
    AppearerFixture f(0);
    // The first frame hides the panel: its scale goes to zero and the visuals are switched off.
    f.world.Step();
    EXPECT_EQ(f.Scale(), Vector3(0, 0, 0));
    EXPECT_FALSE(f.visuals->ActiveSelf());
    // The delayed Show, the tween's start capture and its first write take one frame each.
    f.world.Step(3);
    EXPECT_GT(f.Scale().x, 0);
    f.world.StepSeconds(0.4f);
    EXPECT_EQ(f.Scale(), Vector3(2, 2, 2));
    EXPECT_TRUE(f.visuals->ActiveSelf());
    EXPECT_TRUE(f.anim->GetBool("playing"));
}

// Two seconds is far longer than the pop takes in the case above, so a panel that showed itself
// would be seen here.
TEST(Appearer, StaysHiddenUntilShownWithoutAppearAfter) {
    AppearerFixture f(-1);
    f.world.StepSeconds(2);
    EXPECT_EQ(f.Scale(), Vector3(0, 0, 0));
    EXPECT_FALSE(f.visuals->ActiveSelf());
    EXPECT_FALSE(f.anim->GetBool("playing"));
}

TEST(Appearer, HideCancelsAWaitingShowFromEitherSource) {
    struct Source {
        const char* name;
        float appearAfter;
        bool withText;
    };
    // Both sources wait 0.5 s. Hide comes about 0.1 s into the wait, and the 1.5 s that follow
    // reach well past the moment the show would have fired.
    for (const Source& source : {Source{"appearAfter", 0.5f, false}, Source{"ShowWithText", -1, true}}) {
        SCOPED_TRACE(source.name);
        AppearerFixture f(source.appearAfter);
        f.world.Step();
        if (source.withText) {
            f.appearer->ShowWithText("Hello", 0.5f);
            // The text is set at the call itself; the delay holds back just the appearance.
            EXPECT_EQ(f.appearer->text->text, "Hello");
        }
        f.world.StepSeconds(0.1f);
        f.appearer->Hide();
        f.world.StepSeconds(1.5f);
        EXPECT_EQ(f.Scale(), Vector3(0, 0, 0));
        EXPECT_FALSE(f.visuals->ActiveSelf());
        EXPECT_FALSE(f.anim->GetBool("playing"));
    }
}

TEST(Appearer, ShowAndHideLeaveAWaitingHideWithDelayAlone) {
    AppearerFixture f(0);
    f.appearer->hideDelay = 0.5f;
    f.world.StepSeconds(0.5f);
    // The hide is due 0.5 s from here. The calls 0.1 s later end in Show and must not cancel it:
    // at 0.4 s the panel is still full size, at 0.9 s it has shrunk away.
    f.appearer->HideWithDelay();
    f.world.StepSeconds(0.1f);
    f.appearer->Show();
    f.appearer->Hide();
    f.appearer->Show();
    f.world.StepSeconds(0.3f);
    EXPECT_EQ(f.Scale(), Vector3(2, 2, 2));
    f.world.StepSeconds(0.5f);
    // The quadratic-out shrink stops short by (p - 1)^2 of the way, p its last position (< 13/12).
    EXPECT_LT(f.Scale().x, 2.0f / 144 + 1e-5f);
    EXPECT_FALSE(f.visuals->ActiveSelf());
    EXPECT_TRUE(f.anim->GetBool("playing")); // hiding leaves the parameter alone
}

// Hide leaves a delayed switch-off of the visuals behind, and a later Show does not withdraw it.
// The scale and the active flag therefore go separate ways: the panel grows back to 2 while its
// visuals end up inactive.
TEST(Appearer, ShowSoonAfterHideGrowsButTheVisualsStillSwitchOff) {
    AppearerFixture f(0);
    f.world.StepSeconds(0.5f);
    f.appearer->Hide();
    f.world.StepSeconds(0.1f);
    f.appearer->Show();
    // Show activates the visuals at once; the switch-off from the earlier Hide falls between 0.1 s
    // and 0.25 s after that Hide.
    EXPECT_TRUE(f.visuals->ActiveSelf());
    f.world.StepSeconds(0.15f);
    EXPECT_FALSE(f.visuals->ActiveSelf());
    f.world.StepSeconds(0.3f);
    EXPECT_EQ(f.Scale(), Vector3(2, 2, 2));
}

TEST(Appearer, ShowBeforeTheFirstFrameHasNoLastingEffect) {
    AppearerFixture f(-1);
    f.appearer->Show();
    f.world.StepSeconds(1);
    EXPECT_EQ(f.Scale(), Vector3(0, 0, 0));
    EXPECT_FALSE(f.visuals->ActiveSelf());
    // The size to grow to is still the laid-out 2, not the zero the panel was hidden at, so a
    // later Show has a proper target.
    EXPECT_EQ(f.appearer->size, Vector3(2, 2, 2));
}

TEST(Pulsater, PeaksAtHalfASecondAndRestsAtOneSecond) {
    TestWorld world;
    GameObject* letter = CreateGameObject("Letter");
    letter->transform().SetLocalScale({2, 3, 1});
    Pulsater* pulse = letter->AddComponent<Pulsater>();
    world.Step();
    // Written again after the first frame, so that the five idle frames start from a known scale
    // and a write of any other value would show.
    letter->transform().SetLocalScale({2, 3, 1});
    world.Step(5);
    EXPECT_EQ(letter->transform().LocalScale(), Vector3(2, 3, 1)); // idle: never writes

    pulse->Pulsate();
    float peak = 0;
    int peakFrame = 0;
    for (int i = 1; i <= 60; ++i) {
        world.Step();
        // Dividing by the resting x of 2 gives the bare factor: a scale of 2.2 reads as 1.1.
        const float factor = letter->transform().LocalScale().x / 2;
        // The strict comparison keeps the first frame that reached the maximum, and the comma puts
        // both assignments under the if.
        if (factor > peak) peak = factor, peakFrame = i;
    }
    EXPECT_NEAR(peak, 1.1f, 1e-5);
    EXPECT_EQ(peakFrame, 30);
    // Sixty steps of a sixtieth may land a hair beside 1, hence the tolerance; two frames later
    // the position must be exactly 1.
    EXPECT_NEAR(pulse->pos, 1, 1e-6);
    EXPECT_NEAR(letter->transform().LocalScale().y, 3, 1e-5);
    world.Step(2);
    EXPECT_EQ(pulse->pos, 1);
}

TEST(Pulsater, PulsatingMidPopRestartsIt) {
    TestWorld world;
    GameObject* letter = CreateGameObject("Letter");
    Pulsater* pulse = letter->AddComponent<Pulsater>();
    world.Step();
    pulse->Pulsate();
    world.Step(20);
    ASSERT_GT(letter->transform().LocalScale().x, 1.07f);
    // Twenty frames in, the factor is above 1.07. After the restart one frame brings it back near
    // 1, and the peak comes 1 + 29 = 30 frames after the second call, as in a fresh pop.
    pulse->Pulsate();
    world.Step();
    EXPECT_LT(letter->transform().LocalScale().x, 1.01f);
    world.Step(29);
    EXPECT_NEAR(letter->transform().LocalScale().x, 1.1f, 1e-5);
}

TEST(Pulsate, AddsTheBreathToTheRestScale) {
    TestWorld world;
    GameObject* go = CreateGameObject("Breathing");
    go->transform().SetLocalScale({4, 4, 4});
    Pulsate* breathe = go->AddComponent<Pulsate>();
    breathe->oneSided = true;
    // Unequal ratios tell the axes apart: y must not move at all, and z must stray from 4 by twice
    // as much as x.
    breathe->ratio = {1, 0, 2};
    breathe->speed = 3;
    // Both start outside the expected range, so the first frame replaces them.
    float lowest = 10, highest = 0;
    for (int i = 0; i < 180; ++i) {
        world.Step();
        const Vector3 s = go->transform().LocalScale();
        EXPECT_EQ(s.y, 4);
        EXPECT_NEAR(s.z - 4, 2 * (s.x - 4), 1e-5);
        lowest = std::min(lowest, s.x);
        highest = std::max(highest, s.x);
    }
    EXPECT_GE(lowest, 4);             // one-sided: never below rest
    EXPECT_NEAR(highest, 4.1f, 1e-3); // added, not multiplied (that would reach 4.4)
}

TEST(Mover, BobsAroundTheLaidOutPosition) {
    TestWorld world;
    GameObject* go = CreateGameObject("Bobbing");
    go->transform().SetLocalPosition({1, 1, 0});
    Mover* mover = go->AddComponent<Mover>();
    mover->direction = {0, 0.5f, 0};
    mover->noNegatives = true;
    // At the top the full direction is added to the resting height: 1 + 0.5 = 1.5.
    mover->offset = 0.5f; // a quarter turn ahead: starts at the top
    world.Step();
    EXPECT_NEAR(go->transform().LocalPosition().y, 1.5f, 1e-3);
    for (int i = 0; i < 240; ++i) {
        world.Step();
        // With noNegatives the bob stays on the upper side of the resting height, and x holds
        // exactly because the direction has no x part.
        EXPECT_GE(go->transform().LocalPosition().y, 1);
        EXPECT_LE(go->transform().LocalPosition().y, 1.5f + 1e-6f);
        EXPECT_EQ(go->transform().LocalPosition().x, 1);
    }
}

TEST(Rotator, SpinsItsSpeedInDegreesPerSixtiethFromARandomStart) {
    TestWorld world;
    GameObject* go = CreateGameObject("Spinner");
    Rotator* rotator = go->AddComponent<Rotator>();
    world.Step();
    // The start angle is random, so it is read after the first frame and the spin is measured from
    // it: 30 frames at 2 degrees make 60.
    const float first = rotator->angle;
    rotator->ChangeSpeed(2);
    world.Step(30);
    EXPECT_NEAR(rotator->angle - first, 60, 1e-3);
    // The running angle can pass 180, so it is folded into -180..180 before the comparison; 350,
    // for example, becomes -10.
    EXPECT_NEAR(go->transform().LocalRotation().ZDegrees(), std::remainder(rotator->angle, 360.0f), 1e-2);
}

TEST(RandomPlacement, StaysInsideItsBoundsAndOneIsNeutral) {
    TestWorld world(7);
    GameObject* placed = CreateGameObject("Placed");
    RandomPosition* position = placed->AddComponent<RandomPosition>();
    position->min = {-1, 2, 0};
    position->max = {1, 3, 0};
    GameObject* sized = CreateGameObject("Sized");
    sized->transform().SetLocalScale({2, 3, 4});
    RandomScale* neutral = sized->AddComponent<RandomScale>();
    // Equal bounds leave 1 as the sole possible factor, and the uneven scale (2, 3, 4) must come
    // through unchanged.
    neutral->min = neutral->max = 1;
    GameObject* varied = CreateGameObject("Varied");
    varied->AddComponent<RandomScale>();
    world.Step();
    const Vector3 p = placed->transform().Position();
    EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= 2 && p.y <= 3 && p.z == 0) << p.x << "," << p.y;
    EXPECT_EQ(sized->transform().LocalScale(), Vector3(2, 3, 4));
    const Vector3 v = varied->transform().LocalScale();
    // Without bounds of its own the component stays within a tenth of 1 and applies one factor to
    // the three axes.
    EXPECT_TRUE(v.x >= 0.9f && v.x <= 1.1f && v.x == v.y && v.y == v.z);
}

TEST(FollowCamera, CentresTheTargetAndStandsStillWithoutOne) {
    TestWorld world;
    Camera& camera = world.MainCamera();
    FollowCamera* follow = camera.gameObject().AddComponent<FollowCamera>();
    world.Step(30);
    EXPECT_EQ(camera.transform().Position(), Vector3(0, 0, -10));

    GameObject* target = CreateGameObject("Mascot");
    target->transform().SetPosition({3, 2, 0});
    // The expected place follows from the signs: x is 3 - 1 = 2, y is 2 + 0.5 = 2.5, and the depth
    // of -10 is kept.
    target->transform().SetLocalScale({-1, 1, 1}); // mirrored: the horizontal offset flips
    follow->target = Ref(&target->transform());
    follow->offset = {1, 0.5f, 0};
    // Three seconds let the camera settle to within a thousandth of a unit.
    world.StepSeconds(3);
    EXPECT_NEAR(camera.transform().Position().x, 2, 1e-3);
    EXPECT_NEAR(camera.transform().Position().y, 2.5f, 1e-3);
    EXPECT_NEAR(camera.transform().Position().z, -10, 1e-3);

    Destroy(target);
    // Read after the target is destroyed but before another frame runs, so the 30 frames that
    // follow must leave the camera where it had got to.
    const Vector3 before = camera.transform().Position();
    world.Step(30);
    EXPECT_EQ(camera.transform().Position(), before);
}

} // namespace
} // namespace zuno::testkit
