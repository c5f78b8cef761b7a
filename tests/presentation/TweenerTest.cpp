/*
 * Exercises the tween engine through its request calls and its list of pending actions. A request
 * adds an action that waits out its delay, captures its start value in one frame and writes from
 * the next frame on, until its position reaches 1 and it leaves the list. The tests look at both
 * the list and the target's transform or colour, to tell a tween that is waiting from one that has
 * been replaced or has ended. Easing functions and curves are also checked by themselves, since
 * they decide where a tween comes to rest.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Time.h"
#include "platform/render/Renderers.h"
#include "presentation/Tweener.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {
namespace {

// The time one Step advances at normal time scale; divided by a tween's duration it gives the
// change of position per frame.
constexpr float Frame = 1.0f / 60.0f;

struct TweenFixture {
    TestWorld world;
    Tweener* tweener;
    Transform* box;

    TweenFixture() {
        tweener = CreateGameObject("Tweener")->AddComponent<Tweener>();
        box = &CreateGameObject("Box")->transform();
        // One frame passes before a test begins, so the frames it counts start with an engine that
        // is already running.
        world.Step();
    }
};

TEST(Tweener, NothingMovesInTheFrameOfTheRequestEvenWithoutDelay) {
    TweenFixture f;
    f.tweener->MoveTo(f.box, {6, 0, 0}, 0.1f, 0);
    // This frame captures the start and sets hasBeenInit but moves nothing.
    f.world.Step();
    EXPECT_EQ(f.box->Position(), Vector3(0, 0, 0));
    ASSERT_EQ(f.tweener->actions.size(), 1u);
    EXPECT_TRUE(f.tweener->actions[0]->hasBeenInit);
    f.world.Step();
    // One frame is (1/60) / 0.1 = 1/6 of the way, so x is about 1; five more reach the end, and
    // the action is removed.
    EXPECT_NEAR(f.box->Position().x, 6 * Frame / 0.1f, 1e-4);
    f.world.Step(5);
    EXPECT_FLOAT_EQ(f.box->Position().x, 6);
    EXPECT_TRUE(f.tweener->actions.empty());
}

TEST(Tweener, ScaleRequestReplacesAWaitingScaleTweenWhichNeverWrites) {
    TweenFixture f;
    // This shrink would start after six frames. It is replaced after three, so it is still waiting
    // when the second request comes.
    f.tweener->ScaleTo(f.box, {0, 0, 0}, 0.1f, 0.1f);
    f.world.Step(3);
    f.tweener->ScaleTo(f.box, {2, 2, 2}, 0.3f, 0);
    float last = f.box->LocalScale().x;
    for (int i = 0; i < 30; ++i) {
        f.world.Step();
        // The growth never goes down, so a drop can come just from the shrink. Equality is allowed
        // for the frame that captures the start.
        EXPECT_GE(f.box->LocalScale().x, last) << "the replaced shrink wrote at frame " << i;
        last = f.box->LocalScale().x;
    }
    EXPECT_EQ(f.box->LocalScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(f.tweener->actions.empty());
}

TEST(Tweener, MoveAndScaleOfOneObjectRunSideBySide) {
    TweenFixture f;
    f.tweener->MoveTo(f.box, {3, 4, 0}, 0.2f, 0);
    f.tweener->ScaleTo(f.box, {2, 2, 2}, 0.4f, 0);
    f.world.Step(3);
    f.tweener->MoveTo(f.box, {-3, 4, 0}, 0.2f, 0); // replaces only the move
    // Three requests but two actions: the second move took the place of the first, and the scale
    // tween was left alone.
    EXPECT_EQ(f.tweener->actions.size(), 2u);
    f.world.StepSeconds(0.5f);
    EXPECT_EQ(f.box->Position(), Vector3(-3, 4, 0));
    EXPECT_EQ(f.box->LocalScale(), Vector3(2, 2, 2));
}

TEST(Tweener, StartIsTakenWhenTheDelayEndsAndTheOffsetWhenCalled) {
    TweenFixture f;
    Transform* parent = &CreateGameObject("Parent")->transform();
    parent->SetPosition({10, 0, 0});
    Transform* child = &CreateGameObject("Child", parent)->transform();
    child->SetLocalPosition({1, 1, 0});

    f.tweener->MoveTo(f.box, {10, 0, 0}, 0.5f, 0.5f, TweenEasings::LinearInterpolation);
    // The target is fixed at this call as (1, 1) + (0, 2) = (1, 3), although the motion starts 0.3
    // s later.
    f.tweener->MoveLocalFor(child, {0, 2, 0}, 0.2f, 0.3f);
    f.world.StepSeconds(0.25f);
    f.box->SetPosition({5, 0, 0});      // something else moves the box during its delay
    child->SetLocalPosition({4, 1, 0}); // and the child during its own
    f.world.StepSeconds(0.25f);
    // Half a second has gone by, so the delay is over and the start is the (5, 0, 0) set in the
    // meantime.
    ASSERT_TRUE(f.tweener->actions[0]->hasBeenInit);
    EXPECT_EQ(f.tweener->actions[0]->startPos, Vector3(5, 0, 0));
    // The box has 5 units to go in 0.5 s, so one frame covers 5 * (1/60) / 0.5, about 0.17. That
    // is the margin allowed around 7.5.
    f.world.StepSeconds(0.25f);
    // Half-way (within a frame) between where it was at the end of the delay and the target.
    EXPECT_NEAR(f.box->Position().x, 7.5f, 5 * Frame / 0.5f + 1e-4);
    f.world.StepSeconds(0.5f);
    EXPECT_EQ(f.box->Position(), Vector3(10, 0, 0));
    EXPECT_EQ(child->LocalPosition(), Vector3(1, 3, 0)); // the offset counts from the call, not from (4, 1)
}

// Each type reads its own property when the delay ends: a child whose world and local position,
// scale and rotation all differ tells a start read from the wrong property.
TEST(Tweener, EveryTypeTakesItsStartFromItsOwnPropertyWhenTheDelayEnds) {
    TweenFixture f;
    Transform* parent = &CreateGameObject("Parent")->transform();
    parent->SetPosition({10, 20, 0});
    Transform* child = &CreateGameObject("Child", parent)->transform();
    SpriteRenderer* sprite = child->gameObject().AddComponent<SpriteRenderer>();
    // Five tweens of different kinds on one object live side by side, since a request replaces one
    // of its own kind. They stay in the order of the calls, which the indices below rely on.
    f.tweener->MoveTo(child, {0, 0, 0}, 0.5f, 0.2f);
    f.tweener->MoveLocalTo(child, {0, 0, 0}, 0.5f, 0.2f);
    f.tweener->RotateTo(child, Quaternion::AngleZ(0), 0.5f, 0.2f);
    f.tweener->ScaleTo(child, {1, 1, 1}, 0.5f, 0.2f);
    f.tweener->ColorTo(sprite, Color::White(), 0.5f, 0.2f);
    ASSERT_EQ(f.tweener->actions.size(), 5u);
    f.world.Step();
    // Set during the delay, so only a start captured at its end sees these values.
    child->SetLocalPosition({1, 2, 0});
    child->SetLocalScale({3, 4, 5});
    child->SetRotation(Quaternion::AngleZ(40));
    sprite->color = Color(0.25f, 0.5f, 0.75f, 1);
    f.world.StepSeconds(0.2f);
    for (const auto& action : f.tweener->actions) ASSERT_TRUE(action->hasBeenInit);
    // World position is the parent's (10, 20) plus the local (1, 2); the local move beside it must
    // see just (1, 2).
    EXPECT_EQ(f.tweener->actions[0]->startPos, Vector3(11, 22, 0));
    EXPECT_EQ(f.tweener->actions[1]->startPos, Vector3(1, 2, 0));
    EXPECT_NEAR(f.tweener->actions[2]->startRot.ZDegrees(), 40, 1e-3);
    EXPECT_EQ(f.tweener->actions[3]->startPos, Vector3(3, 4, 5));
    EXPECT_EQ(f.tweener->actions[4]->startColor, Color(0.25f, 0.5f, 0.75f, 1));
}

TEST(Tweener, MoveForAndRotateForCountFromTheValueAtTheCall) {
    TweenFixture f;
    f.box->SetPosition({1, 2, 0});
    f.box->SetRotation(Quaternion::AngleZ(30));
    // Both ends are fixed here: (1, 2) + (2, 0) = (3, 2), and 30 + 90 = 120 degrees. Changes made
    // during the delay alter the start but not the end.
    f.tweener->MoveFor(f.box, {2, 0, 0}, 0.2f, 0.2f);
    f.tweener->RotateFor(f.box, Quaternion::AngleZ(90), 0.2f, 0.2f);
    f.world.Step();
    f.box->SetPosition({-5, 0, 0});
    f.box->SetRotation(Quaternion::AngleZ(0));
    f.world.StepSeconds(0.6f);
    EXPECT_EQ(f.box->Position(), Vector3(3, 2, 0));
    EXPECT_NEAR(f.box->Rotation().ZDegrees(), 120, 1e-3);
}

TEST(Tweener, ChainedScaleTweensFollowOnWithoutAPause) {
    TweenFixture f;
    f.tweener->ScaleTo(f.box, {2, 2, 2}, 0.5f, 0);
    // The final false lets this request join the queue instead of replacing the first scale tween.
    // Its delay equals the first one's duration, so it takes over as that one ends.
    f.tweener->ScaleTo(f.box, {1, 1, 1}, 0.5f, 0.5f, nullptr, -1, false);
    ASSERT_EQ(f.tweener->actions.size(), 2u);
    // Kept to recognise the second action. The list owns it and frees it when it finishes, so the
    // loop compares the pointer with the last entry before reading through it.
    TweenAction* second = f.tweener->actions[1].get();
    std::vector<float> xs;
    float capturedStart = 0;
    for (int i = 0; i < 70; ++i) {
        f.world.Step();
        if (!f.tweener->actions.empty() && f.tweener->actions.back().get() == second && second->hasBeenInit &&
            capturedStart == 0)
            capturedStart = second->startPos.x;
        xs.push_back(f.box->LocalScale().x);
    }
    // Scaling by 1 unit in 0.5 s moves 1/30 per frame, which is the most the captured start may
    // lie below 2.
    EXPECT_NEAR(capturedStart, 2, 1.0f / 30 + 1e-4); // the first's end value, or within one frame of it
    // The opening frames are skipped because the start capture stands still, and the loop stops
    // once the final value of 1 is reached.
    for (std::size_t i = 2; i + 1 < xs.size() && xs[i + 1] != 1; ++i)
        EXPECT_NE(xs[i], xs[i + 1]) << "motion paused at frame " << i;
    EXPECT_GE(*std::max_element(xs.begin(), xs.end()), 2.0f - 1e-5f);
    EXPECT_EQ(f.box->LocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(f.tweener->actions.empty());
}

TEST(Tweener, DestroyedTargetsEndTheirTweensQuietly) {
    TweenFixture f;
    GameObject* waiting = CreateGameObject("Waiting");
    GameObject* moving = CreateGameObject("Moving");
    GameObject* tinted = CreateGameObject("Tinted");
    SpriteRenderer* sprite = tinted->AddComponent<SpriteRenderer>();
    // The four tweens are caught in different states by frame 10: this one still waits, the scale
    // and the last move are running, and the colour tween has passed its delay of six frames.
    f.tweener->MoveTo(&waiting->transform(), {1, 0, 0}, 0.2f, 0.5f);
    f.tweener->ScaleTo(&moving->transform(), {3, 3, 3}, 0.5f, 0);
    f.tweener->ColorTo(sprite, Color::Black(), 0.5f, 0.1f);
    f.tweener->MoveTo(f.box, {1, 0, 0}, 0.5f, 0);
    f.world.Step(10);
    EXPECT_EQ(f.tweener->actions.size(), 4u);
    Destroy(waiting);
    Destroy(moving);
    Destroy(sprite); // the sprite alone: its object lives on
    // One frame is enough to drop the three actions whose targets are gone, and the surviving one
    // carries on to its end.
    f.world.Step();
    ASSERT_EQ(f.tweener->actions.size(), 1u);
    EXPECT_EQ(f.tweener->actions[0]->theObject.Get(), f.box);
    f.world.StepSeconds(1);
    EXPECT_EQ(f.box->Position(), Vector3(1, 0, 0));
}

TEST(Tweener, ColorTweenTintsTheSprite) {
    TweenFixture f;
    SpriteRenderer* sprite = CreateGameObject("Sprite")->AddComponent<SpriteRenderer>();
    f.tweener->ColorTo(sprite, Color(1, 0, 0, 0.5f), 0.2f, 0);
    ASSERT_EQ(f.tweener->actions.size(), 1u);
    // A colour tween records the sprite's transform as its object, besides the sprite it tints.
    EXPECT_EQ(f.tweener->actions[0]->theObject.Get(), &sprite->transform());
    f.world.StepSeconds(0.3f);
    EXPECT_EQ(sprite->color, Color(1, 0, 0, 0.5f));
}

// How far along a 0..10 move ends for each easing; the last position p is just past 1.
struct EndCase {
    const char* name;
    EaseFunction ease;
    // Gives the expected final x for the last position p; lambdas without captures convert to this
    // plain pointer.
    float (*end)(float p);
};

TEST(Tweener, EasingsEndOnTargetOrShortOfItAsTheirFormulaSays) {
    // The first four are held at the target once p passes 1. The ease-out formulas have their top
    // at p = 1 and fall again beyond it, so the move stops a little short.
    const EndCase cases[] = {
        {"linear", TweenEasings::LinearInterpolation, [](float) { return 10.0f; }},
        {"quadratic in", TweenEasings::QuadraticEaseIn, [](float) { return 10.0f; }},
        {"quartic in", TweenEasings::QuarticEaseIn, [](float) { return 10.0f; }},
        {"bounce out", TweenEasings::BounceEaseOut, [](float) { return 10.0f; }},
        {"quadratic out", TweenEasings::QuadraticEaseOut, [](float p) { return 10 * (1 - (p - 1) * (p - 1)); }},
        {"quartic out", TweenEasings::QuarticEaseOut,
         [](float p) { return 10 * (1 - (p - 1) * (p - 1) * (p - 1) * (p - 1)); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenFixture f;
        // 0.29 s is not a whole number of frames, so the last position lies clearly past 1.
        f.tweener->MoveTo(f.box, {10, 0, 0}, 0.29f, 0, c.ease);
        float lastPos = 0;
        for (int i = 0; i < 40 && !f.tweener->actions.empty(); ++i) {
            // Read before the step, because the last step removes the action together with its
            // position. One more frame's share is added afterwards to recover p.
            lastPos = f.tweener->actions[0]->tweenPos;
            f.world.Step();
        }
        ASSERT_TRUE(f.tweener->actions.empty());
        const float p = lastPos + Frame / 0.29f;
        // 0.29 s is 17.4 frames, so the 18th ends at p = 18 / 17.4, about 1.034. Quadratic-out
        // then stops at 10 * (1 - 0.034^2), about 9.988, far enough from 10 to measure.
        ASSERT_GT(p, 1.01f);
        EXPECT_NEAR(f.box->Position().x, c.end(p), 1e-5);
        EXPECT_LE(f.box->Position().x, 10);
    }
}

TEST(Tweener, CurveEasingIsNotClampedAndOvershootsPastTheTarget) {
    TweenFixture f;
    f.tweener->customEasings.push_back(EasingCurve({{0, 0}, {1, 1.2f}}));
    // With no function given, the last argument picks the curve at index 0 of customEasings.
    f.tweener->MoveTo(f.box, {10, 0, 0}, 0.29f, 0, nullptr, 0);
    float lastPos = 0;
    float peak = 0;
    for (int i = 0; i < 40 && !f.tweener->actions.empty(); ++i) {
        lastPos = f.tweener->actions[0]->tweenPos;
        f.world.Step();
        peak = std::max(peak, f.box->Position().x);
    }
    const float p = lastPos + Frame / 0.29f;
    EXPECT_GT(peak, 10);
    // The curve rises by 1.2 per unit, so at p of about 1.034 the box ends near 12.4 instead of
    // 10.
    EXPECT_NEAR(f.box->Position().x, 10 * 1.2f * p, 1e-4); // the curve carried on past its last key
}

TEST(Tweener, TimeScaleZeroHoldsMotionAndDelays) {
    TweenFixture f;
    Transform* delayed = &CreateGameObject("Delayed")->transform();
    f.tweener->MoveTo(f.box, {6, 0, 0}, 0.5f, 0);
    f.world.StepSeconds(0.25f);
    const Vector3 held = f.box->Position();
    Time::SetTimeScale(0);
    // Requested while time stands still, so its delay must not begin to run out during the two
    // seconds below.
    f.tweener->MoveTo(delayed, {1, 1, 0}, 0.1f, 0.1f);
    f.world.StepSeconds(2);
    EXPECT_EQ(f.box->Position(), held);
    EXPECT_EQ(delayed->Position(), Vector3(0, 0, 0));
    EXPECT_FALSE(f.tweener->actions[1]->hasBeenInit);
    Time::SetTimeScale(1);
    // Both resume from where they were held: the first has half its way left, the second its whole
    // delay and move.
    f.world.StepSeconds(1);
    EXPECT_EQ(f.box->Position(), Vector3(6, 0, 0));
    EXPECT_EQ(delayed->Position(), Vector3(1, 1, 0));
}

TEST(Tweener, ASecondEngineRemovesItselfWhileTheFirstLives) {
    TweenFixture f;
    GameObject* copy = CreateGameObject("Tweener copy");
    copy->AddComponent<Tweener>();
    EXPECT_FALSE(copy->IsAlive());
    EXPECT_EQ(Tweener::Instance.Get(), f.tweener);

    // Once the first engine is destroyed, the instance is free for a new one, which is not turned
    // away as the copy was.
    Destroy(&f.tweener->gameObject());
    f.world.Step();
    Tweener* next = CreateGameObject("Next tweener")->AddComponent<Tweener>();
    EXPECT_EQ(Tweener::Instance.Get(), next);
}

TEST(EasingCurve, InterpolatesBetweenKeysAndCarriesTheEndSegmentsOn) {
    // The keys are given out of order on purpose. Sorted, they form two segments with slopes 1.6
    // and 0.4.
    const EasingCurve curve({{1, 1}, {0, 0}, {0.5f, 0.8f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.4f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.9f);
    // Outside the keys the nearest segment goes on: -0.5 * 1.6 = -0.8 on the left, and 1 + 0.5 *
    // 0.4 = 1.2 on the right.
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.5f), -0.8f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 1.2f);
    // Without keys the value is 0, and a single key gives its own value everywhere, as there is no
    // slope to follow.
    EXPECT_EQ(EasingCurve().Evaluate(0.3f), 0);
    EXPECT_EQ(EasingCurve({{0.2f, 0.7f}}).Evaluate(3), 0.7f);
}

TEST(TweenEasings, BounceOutBouncesThreeTimesAndEndsAtOne) {
    EXPECT_FLOAT_EQ(TweenEasings::BounceEaseOut(0), 0);
    // The curve first touches 1 at 4/11 and dips to 0.7 at 6/11, the middle of the first rebound.
    EXPECT_NEAR(TweenEasings::BounceEaseOut(4.0f / 11), 1, 1e-5);
    EXPECT_NEAR(TweenEasings::BounceEaseOut(6.0f / 11), 0.7f, 1e-4);
    EXPECT_NEAR(TweenEasings::BounceEaseOut(1), 1, 1e-5);
    // The function does not cap itself and climbs past 1 here; that a bounce tween still ends on
    // its target comes from the engine's limit.
    EXPECT_NEAR(TweenEasings::BounceEaseOut(1.05f), 1.081f, 1e-3);
    // The shortfall is the remaining half to the fourth power, 0.0625, and for the quadratic below
    // its square, 0.25.
    EXPECT_FLOAT_EQ(TweenEasings::QuarticEaseOut(0.5f), 1 - 0.0625f);
    EXPECT_FLOAT_EQ(TweenEasings::QuadraticEaseOut(0.5f), 0.75f);
}

} // namespace
} // namespace zuno::testkit
