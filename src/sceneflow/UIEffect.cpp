/*
 * A release divides by the same 0.9 the press multiplied by, restoring the scale; null is ignored.
 */
#include "sceneflow/UIEffect.h"

namespace zuno {

void UIEffect::Awake() {
    if (!instance) instance = Ref(this);
}

void UIEffect::OnPointDownBtn(Transform* tf) {
    if (tf) tf->SetLocalScale(tf->LocalScale() * 0.9f);
}

void UIEffect::OnPointUpBtn(Transform* tf) {
    if (tf) tf->SetLocalScale(tf->LocalScale() / 0.9f);
}

} // namespace zuno
