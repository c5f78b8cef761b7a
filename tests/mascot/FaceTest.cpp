/*
 * Tests the mascot's face on its own: blinking, the brows and mouth of each mood, opening the
 * mouth for speech, and the look toward the pointer. The tests build a MascotWorld, give the face
 * an order or move the pointer, step the world and then read the transforms and sprites. A mood
 * sets its brow targets at once, while the brows need some frames to get there, so targets are
 * read right after the call and positions later. The last test builds a bare face by hand to show
 * that missing parts do no harm.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mascot/MascotFixture.h"
#include "platform/core/Time.h"

namespace zuno::testkit {
namespace {

// The length of one step. Changes are seen only at whole frames, so measured times get about this
// much tolerance.
constexpr float Frame = 1.0f / 60.0f;

// When each eye began to squash, over `seconds` of play.
std::vector<std::vector<float>> BlinkStarts(MascotWorld& m, float seconds) {
    // One list for each eye. An eye counts as squashed when its height falls below its width, and
    // squashing remembers the frame before, so a blink adds one time, at its first squashed frame.
    std::vector<std::vector<float>> starts(m.face().eyes.size());
    std::vector<bool> squashing(starts.size(), false);
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) {
        m.world.Step();
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const Vector3 s = m.face().eyes[i]->LocalScale();
            const bool squashed = s.y < s.x - 1e-4f;
            if (squashed && !squashing[i]) starts[i].push_back(Time::GameTime());
            squashing[i] = squashed;
        }
    }
    return starts;
}

TEST(FaceBlink, ComesEveryTwoPointFourToThreePointSixSeconds) {
    MascotWorld m;
    // Takes out the offset between the eyes, which would otherwise blur the gaps measured here.
    m.face().derpiness = 0;
    const auto starts = BlinkStarts(m, 40);
    // From the first blink to the tenth are nine gaps, at most 9 * 3.6 = 32.4 s, so 40 s leave
    // room for ten.
    ASSERT_GE(starts[0].size(), 10u);
    float shortest = 100, longest = 0;
    for (std::size_t i = 1; i < starts[0].size(); ++i) {
        const float gap = starts[0][i] - starts[0][i - 1];
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    EXPECT_GE(shortest, 2.4f - Frame);
    EXPECT_LE(longest, 3.6f + Frame);
    // A spread of delays, not one fixed interval.
    EXPECT_GT(longest - shortest, 0.3f);
}

TEST(FaceBlink, SquashesAnEyeToATenthOfItsWidthAndOpensItToItsWidth) {
    MascotWorld m;
    m.face().derpiness = 0;
    Transform& eye = *m.face().eyes[0];
    const float width = eye.LocalScale().x;
    float lowest = width;
    // Four seconds are longer than the longest gap of 3.6 s, so a blink falls into the loop.
    // lowest keeps its deepest point, whichever frame that is.
    for (int f = 0; f < 60 * 4; ++f) {
        m.world.Step();
        lowest = std::min(lowest, eye.LocalScale().y);
    }
    EXPECT_NEAR(lowest, 0.1f * width, 0.002f);
    m.world.StepSeconds(0.5f);
    // The height returns to the width, not to some stored height, and the width itself must not
    // have changed at all.
    EXPECT_NEAR(eye.LocalScale().y, width, 1e-4f);
    EXPECT_EQ(eye.LocalScale().x, width);
}

TEST(FaceBlink, EyesBlinkOutOfStepByAtMostTheDerpiness) {
    MascotWorld m;
    const auto starts = BlinkStarts(m, 30);
    ASSERT_EQ(starts.size(), 2u);
    // Blinks are compared pair by pair, which makes sense only if both eyes have blinked equally
    // often.
    ASSERT_EQ(starts[0].size(), starts[1].size());
    ASSERT_GE(starts[0].size(), 5u);
    float widest = 0;
    for (std::size_t i = 0; i < starts[0].size(); ++i) {
        const float apart = std::fabs(starts[0][i] - starts[1][i]);
        // Both starts are rounded to whole frames, hence the tolerance of one and a half.
        EXPECT_LE(apart, m.face().derpiness + 1.5f * Frame) << "blink " << i;
        widest = std::max(widest, apart);
    }
    // Without this, eyes that blink in perfect step would pass the limit above.
    EXPECT_GE(widest, 2 * Frame);
}

// One mood's targets: turns in degrees, and moves as a share of the face's browRange. The sprite
// is a pointer to a member because the table is built before there is a face to take it from.
struct MoodCase {
    const char* name;
    Emotion emotion;
    float rotateLeft, rotateRight;
    float moveLeft, moveRight;
    SpriteRef Face::*sprite; // null: the default mouth
    Vector3 scaler;
    Vector3 pos;
};

class FaceMoods : public ::testing::TestWithParam<MoodCase> {};

// Brow 0 is the right brow and brow 1 the left one; targets are offsets from rest.
TEST_P(FaceMoods, SetTheTableTargetsAndTheBrowsGetThere) {
    const MoodCase& c = GetParam();
    MascotWorld m;
    Face& face = m.face();
    // Kept before the first mood changes it, to compare with in the row that names no sprite.
    const SpriteRef defaultMouth = face.mouthSprite->sprite;
    m.world.Step();
    face.Emote(c.emotion);
    EXPECT_FLOAT_EQ(face.BrowTargetTurn(1), c.rotateLeft);
    EXPECT_FLOAT_EQ(face.BrowTargetTurn(0), c.rotateRight);
    EXPECT_NEAR(face.BrowTargetOffset(1).y, c.moveLeft * face.browRange, 1e-6f);
    EXPECT_NEAR(face.BrowTargetOffset(0).y, c.moveRight * face.browRange, 1e-6f);
    EXPECT_EQ(face.mouthSprite->sprite, c.sprite ? face.*c.sprite : defaultMouth);
    EXPECT_EQ(face.MouthScaler(), c.scaler);
    EXPECT_EQ(face.MouthPos(), c.pos);

    // Still the resting place: the mood has set its targets, but no frame has run since to move
    // the brow. Reading this after the step would make the differences below zero.
    const Vector3 leftRest = face.brows[1]->LocalPosition();
    const float leftRestAngle = face.brows[1]->LocalRotation().ZDegrees();
    m.world.StepSeconds(0.5f);
    EXPECT_NEAR(face.brows[1]->LocalPosition().y - leftRest.y, c.moveLeft * face.browRange, 1e-5f);
    EXPECT_NEAR(face.brows[1]->LocalRotation().ZDegrees() - leftRestAngle, c.rotateLeft, 1e-3f);
}

// The turns are mirrored, since the brows face each other: Angry turns the left one by -20 and the
// right one by 20. The moves are equal on both sides, for Angry three quarters of browRange down.
INSTANTIATE_TEST_SUITE_P(
    Table, FaceMoods,
    ::testing::Values(
        MoodCase{"Default", Emotion::Default, 0, 0, 0, 0, nullptr, {1, 1, 1}, {0, 0, 0}},
        MoodCase{"Angry", Emotion::Angry, -20, 20, -0.75f, -0.75f, &Face::mouthAngry, {1, 1, 1}, {0, 0, 0}},
        MoodCase{"Sad", Emotion::Sad, 25, -25, 0.25f, 0.25f, &Face::mouthSad, {1, 1, 1}, {0, 0, 0}},
        MoodCase{"Happy", Emotion::Happy, 5, -5, 0.25f, 0.25f, &Face::mouthHappy, {1.25f, 1.5f, 1}, {0, -0.5f, 0}},
        MoodCase{"Shocked", Emotion::Shocked, 3, -3, 0.5f, 0.5f, &Face::mouthOpen, {1.25f, 1.25f, 1}, {0, -0.25f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Brag wiggles its brows: raised, level at 0.15 s, raised at 0.35 s, level at 0.5 s.
TEST(FaceMoods, BragWigglesTheBrowsAndFallsBackToDefault) {
    MascotWorld m;
    Face& face = m.face();
    const SpriteRef defaultMouth = face.mouthSprite->sprite;
    m.world.Step();
    face.Emote(Emotion::Brag);
    EXPECT_EQ(face.mouthSprite->sprite, face.mouthHappy);
    EXPECT_EQ(face.MouthScaler(), Vector3(1.3f, 1.1f, 1));
    EXPECT_EQ(face.MouthPos(), Vector3(0, 0.1f, 0));
    const float r = face.browRange;
    // Each time lies between two changes: 0.1 before the one at 0.15, 0.25 before 0.35, 0.45
    // before 0.5, and 0.6 after the last. The mood starts one frame into the game, which these
    // distances allow for.
    for (const auto& [at, raised] :
         {std::pair{0.1f, true}, std::pair{0.25f, false}, std::pair{0.45f, true}, std::pair{0.6f, false}}) {
        while (Time::GameTime() < at) m.world.Step();
        EXPECT_NEAR(face.BrowTargetOffset(1).y, raised ? r : 0, 1e-6f) << "at " << at;
        EXPECT_NEAR(face.BrowTargetOffset(0).y, raised ? r : 0, 1e-6f) << "at " << at;
        EXPECT_FLOAT_EQ(face.BrowTargetTurn(1), raised ? 10 : 0) << "at " << at;
        EXPECT_FLOAT_EQ(face.BrowTargetTurn(0), raised ? -10 : 0) << "at " << at;
    }
    // Goes on to about 1.1 s, by which time the face has dropped the mood by itself.
    m.world.StepSeconds(0.5f);
    EXPECT_EQ(face.mouthSprite->sprite, defaultMouth);
}

TEST(FaceMoods, SneakyFlipsItsBrowsEveryTime) {
    MascotWorld m;
    Face& face = m.face();
    const float r = face.browRange;
    face.Emote(Emotion::Sneaky);
    EXPECT_NEAR(face.BrowTargetOffset(1).y, -r, 1e-6f) << "left brow lowered";
    EXPECT_NEAR(face.BrowTargetOffset(0).y, r, 1e-6f) << "right brow raised";
    // The same mood again, without a frame between: the face remembers which brow was up and swaps
    // them on each call.
    face.Emote(Emotion::Sneaky);
    EXPECT_NEAR(face.BrowTargetOffset(1).y, r, 1e-6f);
    EXPECT_NEAR(face.BrowTargetOffset(0).y, -r, 1e-6f);
    EXPECT_EQ(face.mouthSprite->sprite, face.mouthHappy);
    // The sideways shift of the mouth is checked against a range, not a value; only its height is
    // fixed.
    EXPECT_LE(std::fabs(face.MouthPos().x), 0.5f);
    EXPECT_FLOAT_EQ(face.MouthPos().y, -0.2f);
}

TEST(FaceMoods, AngrySoonAfterBragEndsLevelWithTheAngryMouthAndNoFallBack) {
    MascotWorld m;
    Face& face = m.face();
    m.world.Step();
    face.Emote(Emotion::Brag);
    m.world.StepSeconds(0.1f);
    // Comes 0.1 s into Brag, before its first brow change at 0.15 s, so the brow calls still
    // pending run over the angry targets.
    face.Emote(Emotion::Angry);
    EXPECT_FLOAT_EQ(face.BrowTargetTurn(1), -20);
    m.world.StepSeconds(0.6f);
    // Brag's last brow call still ran and levelled the brows.
    EXPECT_FLOAT_EQ(face.BrowTargetTurn(1), 0);
    EXPECT_FLOAT_EQ(face.BrowTargetOffset(1).y, 0);
    // Goes well past the second after which Brag alone falls back. The new mood has called that
    // off, so the angry mouth stays.
    m.world.StepSeconds(1);
    EXPECT_EQ(face.mouthSprite->sprite, face.mouthAngry);
}

// Brag brings its own fall back to Default after about one second, and that takes the place of the
// change to Sad asked for at 3 s. Happy below has none, so there the next mood does come.
TEST(FaceMoods, BragThenSadInThreeSecondsEndsInDefaultAndSadNeverComes) {
    MascotWorld m;
    Face& face = m.face();
    const SpriteRef defaultMouth = face.mouthSprite->sprite;
    m.world.Step();
    face.Emote(Emotion::Brag, Emotion::Sad, 3);
    // 0.9 s and 1.1 s lie on either side of the fall back; the last check is past 4 s, where Sad
    // would long have shown.
    m.world.StepSeconds(0.9f);
    EXPECT_EQ(face.mouthSprite->sprite, face.mouthHappy);
    m.world.StepSeconds(0.2f);
    EXPECT_EQ(face.mouthSprite->sprite, defaultMouth);
    m.world.StepSeconds(3);
    EXPECT_EQ(face.mouthSprite->sprite, defaultMouth);
    EXPECT_FLOAT_EQ(face.BrowTargetTurn(1), 0);
}

TEST(FaceMoods, EmoteWithANextMoodChangesAfterTheDelay) {
    MascotWorld m;
    Face& face = m.face();
    face.Emote(Emotion::Happy, Emotion::Sad, 0.5f);
    // Checked at 0.4 s and 0.6 s, either side of the delay of 0.5 s.
    m.world.StepSeconds(0.4f);
    EXPECT_EQ(face.mouthSprite->sprite, face.mouthHappy);
    m.world.StepSeconds(0.2f);
    EXPECT_EQ(face.mouthSprite->sprite, face.mouthSad);
}

TEST(FaceMoods, AnEmptySpriteShowsTheDefaultMouth) {
    MascotWorld m;
    Face& face = m.face();
    const SpriteRef defaultMouth = face.mouthSprite->sprite;
    // Another mouth first, so that the return to the default one is a visible change.
    face.ChangeMouth(face.mouthSad);
    face.ChangeMouth(nullptr);
    EXPECT_EQ(face.mouthSprite->sprite, defaultMouth);
}

TEST(FaceMoods, NumberKeysTryTheMoodsOnlyWhenSwitchedOn) {
    for (const bool keys : {false, true}) {
        MascotWorld m;
        m.face().moodKeys = keys;
        m.world.Step();
        m.world.KeyDown(Key::Digit2);
        m.world.Step();
        m.world.KeyUp(Key::Digit2);
        // Compares two truths: the mouth must be angry with the keys on and must not be with them
        // off.
        EXPECT_EQ(m.face().mouthSprite->sprite == m.face().mouthAngry, keys) << "keys " << keys;
    }
}

TEST(FaceMouth, OpensOnceForABurstOfCallsAndAgainOnlyAfterClosing) {
    MascotWorld m;
    Face& face = m.face();
    Transform& open = *face.openMouth;
    const Vector3 size{1, 1, 1};
    EXPECT_EQ(open.LocalScale(), Vector3::Zero());
    m.world.Step();
    face.OpenMouth(0.2f);
    // The open mouth is a transform of its own, scaled up from zero, and the ordinary mouth is
    // switched off while it shows.
    EXPECT_FALSE(face.mouthSprite->enabled);
    // A vowel every frame, as fast typing does.
    for (int f = 0; f < 10; ++f) {
        m.world.Step();
        face.OpenMouth(0.2f);
    }
    EXPECT_EQ(open.LocalScale(), size);
    // The frames so far end at 11/60 s, and these four lead to 0.25 s. Closing began at about
    // 0.217 s, so the next call falls into it and must not open the mouth again.
    m.world.Step(4);
    face.OpenMouth(0.2f);
    m.world.Step();
    EXPECT_LT(open.LocalScale().x, 1) << "closing, not reopened";
    EXPECT_TRUE(face.OpenInProgress());
    // Opened at 1/60 s: closing starts 0.2 s later and takes 0.1 s.
    while (Time::GameTime() < 0.29f) m.world.Step();
    EXPECT_TRUE(face.OpenInProgress());
    while (Time::GameTime() < 0.34f) m.world.Step();
    EXPECT_FALSE(face.OpenInProgress());
    EXPECT_TRUE(face.mouthSprite->enabled);
    // Now that the mouth has closed, the same call is accepted, and 0.12 s later it is fully open.
    face.OpenMouth(0.2f);
    EXPECT_TRUE(face.OpenInProgress());
    m.world.StepSeconds(0.12f);
    EXPECT_EQ(open.LocalScale(), size);
}

TEST(FaceMouth, BreathesBetweenHalfAndFullHeight) {
    MascotWorld m;
    Transform& mouth = *m.face().mouth;
    const float rest = mouth.LocalScale().y;
    // Lets the first second pass, then watches four more to catch both the lowest and the highest
    // point of the breath.
    m.world.StepSeconds(1);
    float lowest = rest, highest = 0;
    for (int f = 0; f < 60 * 4; ++f) {
        m.world.Step();
        lowest = std::min(lowest, mouth.LocalScale().y);
        highest = std::max(highest, mouth.LocalScale().y);
    }
    EXPECT_NEAR(lowest, 0.5f * rest, 0.03f);
    EXPECT_NEAR(highest, rest, 0.03f);
    // rest was read from the height; the width can be compared with it because the mouth starts
    // out equally wide and high.
    EXPECT_EQ(mouth.LocalScale().x, rest);
}

TEST(FaceLook, DriftsTowardThePointerAndCentresWhenItIsOnTheParent) {
    MascotWorld m;
    Face& face = m.face();
    const Transform& parent = *face.transform().Parent();
    m.world.PointerToWorld(parent.Position().xy() + Vector2{4, 0});
    m.world.StepSeconds(1);
    EXPECT_NEAR(face.transform().LocalPosition().x, face.faceRange.x, 1e-5f);
    EXPECT_NEAR(face.transform().LocalPosition().y, 0, 1e-5f);
    // The pupils move in proportion to the distance, here four units times their range, while the
    // face itself goes to the end of its own range.
    EXPECT_NEAR(face.pupils[0]->LocalPosition().x, 4 * face.pupilRange.x, 1e-3f);

    m.world.PointerToWorld(parent.Position().xy());
    m.world.StepSeconds(1);
    EXPECT_NEAR(face.transform().LocalPosition().Length(), 0, 1e-3f);
    EXPECT_NEAR(face.pupils[0]->LocalPosition().Length(), 0, 1e-3f);
    EXPECT_EQ(face.transform().LocalPosition().z, 0);
}

TEST(FaceLook, DriftsNoFasterThanTheLookSpeed) {
    MascotWorld m;
    Face& face = m.face();
    // Wide enough that the range does not stop the face within the half second measured, so the
    // speed alone decides how far it gets: 30 frames at lookSpeed.
    face.faceRange = {3, 3};
    m.world.PointerToWorld(face.transform().Parent()->Position().xy() + Vector2{0, 3});
    m.world.Step(30);
    EXPECT_NEAR(face.transform().LocalPosition().y, 0.5f * face.lookSpeed, 0.02f);
}

// The eye white's inner edge is 0.42 of the eye's side from its centre and the pupil's radius
// 0.23: however far the pointer is (a corner of a very wide screen), the pupil stays inside the
// white, open or in a blink, which squashes both alike.
TEST(FaceLook, ThePupilsStayInsideTheEyeWhitesForAPointerFarAway) {
    MascotWorld m(MascotWorld::NoIntro(), {2560, 1080});
    Face& face = m.face();
    const Transform& parent = *face.transform().Parent();
    for (const Vector2 far : {Vector2{-12, 5}, Vector2{12, -5}, Vector2{0, 10}, Vector2{-30, 0}}) {
        m.world.PointerToWorld(parent.Position().xy() + far);
        m.world.StepSeconds(1);
        // 0.234 is the pupil's radius with a little to spare, which leaves its centre at most
        // 0.186 from the middle of the white.
        for (const auto& pupil : face.pupils)
            EXPECT_LE(pupil->LocalPosition().Length() + 0.234f, 0.42f) << "pointer at " << far.x << ", " << far.y;
    }
}

} // namespace
} // namespace zuno::testkit

namespace zuno::testkit {
namespace {

// A face without brows, mouth or open mouth still takes every mood, blinks and talks.
TEST(FaceRig, WithoutBrowsOrMouthEveryStepIsANoOp) {
    TestWorld world;
    world.MainCamera();
    // There is no mascot fixture here, so the test has to bring its own tweener and camera.
    CreateGameObject("Tweener")->AddComponent<Tweener>();
    GameObject* head = CreateGameObject("Head");
    GameObject* eye = CreateGameObject("Eye", &head->transform());
    Face* face = nullptr;
    {
        ConstructionScope scope(world.scene());
        face = CreateGameObject("Face", &head->transform())->AddComponent<Face>();
        // The eye is the one part the face gets; brows, mouth and open mouth stay unset.
        face->eyes.push_back(Ref<Transform>(&eye->transform()));
    }
    for (const Emotion e : {Emotion::Default, Emotion::Angry, Emotion::Sad, Emotion::Happy, Emotion::Sneaky,
                            Emotion::Shocked, Emotion::Brag}) {
        face->Emote(e);
        world.Step(5);
    }
    face->OpenMouth(0.1f);
    float lowest = 1;
    // Five seconds hold at least one blink. The eye starts at a scale of 1, so a tenth of its
    // width is 0.1, the same depth as on the full face.
    for (int f = 0; f < 60 * 5; ++f) {
        world.Step();
        lowest = std::min(lowest, eye->transform().LocalScale().y);
    }
    EXPECT_FALSE(face->OpenInProgress());
    EXPECT_NEAR(lowest, 0.1f, 0.005f);
}

} // namespace
} // namespace zuno::testkit
