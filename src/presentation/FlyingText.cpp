/*
 * Keeps a status text alive while its alpha lasts: every update lifts the object, then fades and
 * shrinks the label, and the update that finds alpha used up destroys the object instead.
 */
#include "presentation/FlyingText.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace zuno {

void FlyingText::Start() {
    TextRenderer* label = GetComponent<TextRenderer>();
    text = Ref(label);
    const Vector3 scale = label ? label->transform().LocalScale() : transform().LocalScale();
    startScale = {scale.x, scale.y};
}

void FlyingText::Update() {
    if (alpha <= 0) {
        Destroy(&gameObject());
        return;
    }
    const float dt = Time::DeltaTime();
    transform().Translate({0, speed * dt, 0});
    alpha -= dt / duration;
    // Full size at alpha 1, 0.75 at alpha 0.5, half at 0.
    const float f = alpha * 0.5f + 0.5f;
    if (TextRenderer* label = text.Get()) {
        label->color = label->color.WithAlpha(alpha);
        label->transform().SetLocalScale({startScale.x * f, startScale.y * f, 0});
    }
}

} // namespace zuno
