/*
 * Animates a face through targets and timers. Awake records the rest pose of the brows and mouth,
 * and the mood methods write targets measured from that pose, while the per-frame update moves the
 * rig a limited step toward them, so a mood can change at any moment without a jump in position.
 * Blinking and the open mouth work apart from this: named timers start them and the shared tweener
 * scales their transforms. Awake must run before a mood is set, since the brow targets are indexed
 * without a further size check.
 */
#include "mascot/Face.h"

#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "presentation/Tweener.h"

namespace zuno {

namespace {

// A straight-line step toward `target` of at most `maxDelta`, landing on it when within reach.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float length = d.Length();
    // The zero test keeps the division below from a zero length.
    if (length <= maxDelta || length == 0) return target;
    return current + d * (maxDelta / length);
}

// The shortest turn from `current` to `target` of at most `maxDelta` degrees.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    // fmod keeps the sign of its first argument, so the difference lies between -360 and 360 until
    // the two corrections bring it within half a turn. From 350 to 10 it is -340, which becomes
    // 20, and the brow turns forward through 360 instead of almost all the way back.
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    if (std::fabs(delta) <= maxDelta) return target;
    return current + (delta > 0 ? maxDelta : -maxDelta);
}

Tweener* Tweens() { return Tweener::Instance.Get(); }

} // namespace

void Face::Awake() {
    cam = Ref<Camera>(Camera::Main());
    browsOriginalPosition.clear();
    browsOriginalAngle.clear();
    for (const Ref<Transform>& brow : brows) {
        const Transform* t = brow.Get();
        // An empty brow still gets a placeholder, so that index i means the same brow in every
        // list.
        browsOriginalPosition.push_back(t ? t->LocalPosition() : Vector3{});
        browsOriginalAngle.push_back(t ? t->LocalRotation().ZDegrees() : 0.0f);
    }
    browsTargetPosition = browsOriginalPosition;
    browsTargetAngle = browsOriginalAngle;
    if (const Transform* m = mouth.Get()) {
        mouthOrignalScale = m->LocalScale();
        mouthOriginalPos = m->LocalPosition();
    }
    if (const SpriteRenderer* sprite = mouthSprite.Get()) mouthDefault = sprite->sprite;
    if (Transform* open = openMouth.Get()) {
        openMouthSize = open->LocalScale();
        // The size has to be read before this line zeroes it, because OpenMouth grows the mouth
        // back to that size.
        open->SetLocalScale(Vector3::Zero());
    }
}

void Face::Start() { ScheduleBlink(); }

void Face::Update() {
    const float dt = Time::DeltaTime();
    Look(dt);
    if (moodKeys) ReadMoodKeys();
    EaseBrows(dt);
    EaseMouth(dt);
}

void Face::Look(float dt) {
    // Looks for a camera again as long as none is held, so the face starts following once one
    // exists.
    if (!cam) cam = Ref<Camera>(Camera::Main());
    const Camera* camera = cam.Get();
    if (!camera) return;
    const Vector2 screen = Input::PointerPosition();
    const Vector3 pointer = camera->ScreenToWorldPoint({screen.x, screen.y, 10});
    const Transform* parent = transform().Parent();
    const Vector3 origin = parent ? parent->Position() : Vector3{};
    const float turn = parent ? parent->Rotation().ZDegrees() : 0.0f;
    // The pointer's direction in the parent's frame.
    const Vector3 d = Quaternion::AngleZ(-turn) * Vector3{pointer.x - origin.x, pointer.y - origin.y, 0};
    const float length = Vector2{d.x, d.y}.Length();

    // Only the direction counts here, so the target lies on an ellipse with faceRange as its half
    // axes. A pointer at (3, 4) has length 5 and gives (0.6 * 0.05, 0.8 * 0.11) = (0.03, 0.088). A
    // pointer on the origin has no direction and centres the face.
    const Vector3 faceTarget =
        length <= 0.00001f ? Vector3{} : Vector3{d.x / length * faceRange.x, d.y / length * faceRange.y, 0};
    Vector3 here = transform().LocalPosition();
    here = MoveTowards({here.x, here.y, 0}, faceTarget, dt * lookSpeed);
    transform().SetLocalPosition(here);

    // Unlike the face, the pupils follow distance too, up to pupilReach. With the defaults a
    // pointer 0.5 to the right gives 0.1, while one 3 to the right gives 0.6 and is cut back to
    // 0.18.
    Vector3 pupilTarget{d.x * pupilRange.x, d.y * pupilRange.y, 0};
    if (const float far = Vector2{pupilTarget.x, pupilTarget.y}.Length(); far > pupilReach)
        pupilTarget = pupilTarget * (pupilReach / far);
    for (const Ref<Transform>& pupil : pupils)
        if (Transform* p = pupil.Get()) {
            const Vector3 at = p->LocalPosition();
            p->SetLocalPosition(MoveTowards({at.x, at.y, 0}, pupilTarget, dt * lookSpeed * 2));
        }
}

void Face::ReadMoodKeys() {
    static constexpr std::pair<Key, Emotion> keys[] = {
        {Key::Digit1, Emotion::Default}, {Key::Digit2, Emotion::Angry}, {Key::Digit3, Emotion::Happy},
        {Key::Digit4, Emotion::Shocked}, {Key::Digit5, Emotion::Sad},   {Key::Digit6, Emotion::Sneaky},
        {Key::Digit7, Emotion::Brag},
    };
    for (const auto& [key, emotion] : keys)
        if (Input::GetKeyDown(key)) Emote(emotion);
}

void Face::EaseBrows(float dt) {
    // The second bound covers brows added after Awake, which have no target yet.
    for (std::size_t i = 0; i < brows.size() && i < browsTargetPosition.size(); ++i) {
        Transform* brow = brows[i].Get();
        if (!brow) continue;
        // With emoteSpeed at 0.05 the brows move at most 1 unit and turn at most 60 degrees per
        // second, so a 20 degree turn takes a third of a second.
        brow->SetLocalPosition(MoveTowards(brow->LocalPosition(), browsTargetPosition[i], dt * 20 * emoteSpeed));
        const float angle =
            MoveTowardsAngle(brow->LocalRotation().ZDegrees(), browsTargetAngle[i], dt * 1200 * emoteSpeed);
        brow->SetLocalRotation(Quaternion::AngleZ(angle));
    }
}

void Face::EaseMouth(float dt) {
    Transform* m = mouth.Get();
    if (!m) return;
    // The absolute sine swings between 0 and 1, so the factor runs from 1 down to 1 -
    // mouthCloseChange, 0.5 by default. It applies to the height alone.
    mouthScale = 1 - mouthCloseChange * std::fabs(std::sin(Time::GameTime() * mouthSpeed));
    const Vector3 targetScale{mouthOrignalScale.x * mouthScaler.x, mouthScale * mouthOrignalScale.y * mouthScaler.y,
                              mouthOrignalScale.z * mouthScaler.z};
    m->SetLocalScale(MoveTowards(m->LocalScale(), targetScale, dt * emoteSpeed * 10));
    // A mood gives its mouth offset in units of mouthRange: -0.5 for Happy becomes 0.05 down.
    const Vector3 targetPos = mouthOriginalPos + Vector3::Scale(mouthPos, mouthRange);
    m->SetLocalPosition(MoveTowards(m->LocalPosition(), targetPos, dt * 5 * emoteSpeed));
}

void Face::Emote(Emotion emotion) {
    // Drops a follow-up left by an earlier mood, which would otherwise replace this one when its
    // timer ran out.
    CancelInvoke("DoNextEmote");
    switch (emotion) {
    case Emotion::Default:
        RotateBrows(0, 0);
        MoveBrows(0, 0);
        ChangeMouth(mouthDefault);
        break;
    case Emotion::Angry:
        RotateBrows(-20, 20);
        MoveBrows(-0.75f, -0.75f);
        ChangeMouth(mouthAngry);
        break;
    case Emotion::Sad:
        RotateBrows(25, -25);
        MoveBrows(0.25f, 0.25f);
        ChangeMouth(mouthSad);
        break;
    case Emotion::Happy:
        RotateBrows(5, -5);
        MoveBrows(0.25f, 0.25f);
        ChangeMouth(mouthHappy, {1.25f, 1.5f, 1}, {0, -0.5f, 0});
        break;
    case Emotion::Sneaky: {
        // Each sneaky look tilts the other way.
        browDir = -browDir;
        const float b = browDir;
        RotateBrows(-10, 10);
        // The direction starts at 1 and is flipped before use, so the first sneaky look lowers the
        // left brow and lifts the right one.
        MoveBrows(b, -b);
        ChangeMouth(mouthHappy, {0.8f, 1, 1}, {Random::Cosmetic().Range(-1.0f, 1.0f) * 0.5f, -0.2f, 0});
        break;
    }
    case Emotion::Shocked:
        RotateBrows(3, -3);
        MoveBrows(0.5f, 0.5f);
        ChangeMouth(mouthOpen, {1.25f, 1.25f, 1}, {0, -0.25f, 0});
        break;
    case Emotion::Brag:
        RotateBrows(10, -10);
        MoveBrows(1, 1);
        ChangeMouth(mouthHappy, {1.3f, 1.1f, 1}, {0, 0.1f, 0});
        // The brows wiggle: raised, level, raised, level; then back to the default mood.
        Invoke("ResetBrows", 0.15f, [this] { ResetBrows(); });
        Invoke("RaiseBrows", 0.35f, [this] { RaiseBrows(); });
        Invoke("ResetBrows", 0.5f, [this] { ResetBrows(); });
        nextEmotion = Emotion::Default;
        Invoke("DoNextEmote", 1, [this] { DoNextEmote(); });
        break;
    }
}

void Face::Emote(Emotion emotion, Emotion next, float delay) {
    nextEmotion = next;
    Emote(emotion);
    // Scheduled after the call above, because that call cancels any pending DoNextEmote.
    Invoke("DoNextEmote", delay, [this] { DoNextEmote(); });
}

void Face::DoNextEmote() { Emote(nextEmotion); }

void Face::OpenMouth(float closeAfter) {
    // The flag stays set until the closing tween's time is over, so a second call neither restarts
    // the pop nor extends it.
    if (openInProgress) return;
    openInProgress = true;
    if (SpriteRenderer* sprite = mouthSprite.Get()) sprite->enabled = false;
    if (Transform* open = openMouth.Get())
        if (Tweener* tweener = Tweens()) tweener->ScaleTo(open, openMouthSize, 0.1f, 0, TweenEasings::BounceEaseOut);
    Invoke("CloseMouth", closeAfter, [this] { CloseMouth(); });
}

void Face::CloseMouth() {
    if (Transform* open = openMouth.Get())
        if (Tweener* tweener = Tweens())
            tweener->ScaleTo(open, Vector3::Zero(), 0.1f, 0, TweenEasings::QuadraticEaseOut);
    // The wait matches the 0.1 second shrink, so the normal mouth returns only when the open one
    // is due to be gone.
    WaitAndDo(0.1f, [this] {
        if (SpriteRenderer* sprite = mouthSprite.Get()) sprite->enabled = true;
        openInProgress = false;
    });
}

void Face::RotateBrows(float left, float right) {
    if (!HasBrows()) return;
    // Targets are counted from the rest angle, not the current one, so repeating a mood does not
    // add up.
    browsTargetAngle[1] = browsOriginalAngle[1] + left;
    browsTargetAngle[0] = browsOriginalAngle[0] + right;
}

void Face::MoveBrows(float left, float right) {
    if (!HasBrows()) return;
    browsTargetPosition[1] = browsOriginalPosition[1] + Vector3{0, 1, 0} * browRange * left;
    browsTargetPosition[0] = browsOriginalPosition[0] + Vector3{0, 1, 0} * browRange * right;
}

void Face::ResetBrows() {
    MoveBrows(0, 0);
    RotateBrows(0, 0);
}

void Face::RaiseBrows() {
    MoveBrows(1, 1);
    RotateBrows(10, -10);
}

void Face::ChangeMouth(const SpriteRef& sprite) { ChangeMouth(sprite, {1, 1, 1}, {0, 0, 0}); }

void Face::ChangeMouth(const SpriteRef& sprite, Vector3 scale, Vector3 pos) {
    // A mood without a sprite of its own falls back on the one found in Awake. The sprite changes
    // at once, while EaseMouth brings in the scale and offset gradually.
    if (SpriteRenderer* renderer = mouthSprite.Get()) renderer->sprite = sprite ? sprite : mouthDefault;
    mouthScaler = scale;
    mouthPos = pos;
}

// Each eye squashes to a tenth of its width and opens back to its width, a little out of step
// with the other one.
void Face::Blink() {
    if (Tweener* tweener = Tweens())
        for (const Ref<Transform>& eye : eyes) {
            Transform* e = eye.Get();
            if (!e) continue;
            const float delay = Random::Cosmetic().Range(0.0f, derpiness);
            // The open height is taken from the width, which a blink leaves alone, so a height
            // read half-way through a blink cannot become the new open height.
            const Vector3 s = e->LocalScale();
            tweener->ScaleTo(e, {s.x, 0.1f * s.x, s.z}, blinkSpeed, delay, TweenEasings::QuarticEaseOut);
            // Starts when the closing tween ends: by default 0.15 seconds after it began, for a
            // blink of 0.3 seconds.
            tweener->ScaleTo(e, {s.x, s.x, s.z}, blinkSpeed, delay + blinkSpeed, TweenEasings::QuarticEaseOut, -1,
                             false);
        }
    // Outside the tweener test, so blinking carries on later even if no tweener was there this
    // time.
    ScheduleBlink();
}

void Face::ScheduleBlink() {
    // Draws a new wait for each blink, 2.4 to 3.6 seconds with the default delay of 3.
    Invoke("Blink", blinkDelay * Random::Cosmetic().Range(0.8f, 1.2f), [this] { Blink(); });
}

} // namespace zuno
