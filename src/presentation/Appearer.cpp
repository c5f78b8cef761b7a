/*
 * Grows an object from nothing to its full size and shrinks it away again, at once or after a
 * delay. Start has to run before Show, as it records the size to grow to.
 */
#include "presentation/Appearer.h"

#include "presentation/Tweener.h"

namespace zuno {

void Appearer::Start() {
    // Read before the scale is zeroed, or Show would grow to nothing.
    size = transform().LocalScale();
    transform().SetLocalScale(Vector3::Zero());
    if (GameObject* v = visuals.Get()) v->SetActive(false);
    // A negative delay schedules nothing, leaving the object hidden until it is shown by a call.
    if (appearAfter >= 0) Invoke("Show", appearAfter, [this] { Show(); });
}

void Appearer::Show() {
    if (GameObject* v = visuals.Get()) v->SetActive(true);
    if (Tweener* tweener = Tweener::Instance.Get())
        tweener->ScaleTo(&transform(), size, 0.3f, 0, TweenEasings::BounceEaseOut);
    if (Animator* a = anim.Get()) a->SetBool("playing", true);
}

void Appearer::Hide() {
    // Otherwise a Show still waiting would bring the object back after the hide.
    CancelInvoke("Show");
    if (Tweener* tweener = Tweener::Instance.Get())
        tweener->ScaleTo(&transform(), Vector3::Zero(), 0.2f, 0, TweenEasings::QuadraticEaseOut);
    // Unnamed, so a Show in the meantime does not keep the visuals from switching off.
    if (visuals)
        WaitAndDo(0.2f, [this] {
            if (GameObject* v = visuals.Get()) v->SetActive(false);
        });
}

void Appearer::HideWithDelay() {
    Invoke("Hide", hideDelay, [this] { Hide(); });
}

void Appearer::ShowWithText(const std::string& t, float delay) {
    // The label changes at once; only the appearing waits for `delay`.
    if (TextRenderer* label = text.Get()) label->text = t;
    Invoke("Show", delay, [this] { Show(); });
}

} // namespace zuno
