/*
 * Hands the scaling to the tween engine but sets the border's colour directly, so the tint changes
 * even without a Tweener.
 */
#include "sceneflow/ActionButton.h"

#include "presentation/Tweener.h"

namespace zuno {

void ActionButton::Start() { RequireFields({{"border", border}}); }

void ActionButton::HoverIn() {
    if (Tweener* tweener = Tweener::Instance.Get())
        tweener->ScaleTo(&transform(), Vector3(1.05f, 1.05f, 1.05f), 0.2f, 0, TweenEasings::QuadraticEaseOut);
    border->color = Color(1, 0.92156863f, 0.015686275f, 1);
}

// This request replaces a growing tween still under way, so the control shrinks from its current
// size.
void ActionButton::HoverOut() {
    if (Tweener* tweener = Tweener::Instance.Get())
        tweener->ScaleTo(&transform(), Vector3::One(), 0.2f, 0, TweenEasings::QuadraticEaseOut);
    border->color = Color::White();
}

} // namespace zuno
