/*
 * Opens and closes the panels through scale tweens. `isOpen` changes when a move is requested, not
 * when it ends, so whoever needs the panels in place has to wait for the duration.
 */
#include "sceneflow/Blinders.h"

#include "audio/PlaySound.h"
#include "presentation/Tweener.h"

namespace zuno {

namespace {
constexpr Vector3 OpenScale{0, 2, 1};
constexpr Vector3 ClosedScale{1, 2, 1};
// Taller than closed, so nothing shows above or below the panels while the first scene loads.
constexpr Vector3 ClosedAtStartScale{1, 5, 1};
} // namespace

void Blinders::Start() {
    if (!RequireFields({{"left", left}, {"right", right}})) return;
    isOpen = startsOpen;
    // Panels that start open keep the scale they were laid out with.
    if (startsOpen) return;
    left->SetLocalScale(ClosedAtStartScale);
    right->SetLocalScale(ClosedAtStartScale);
    if (openAtStart) Invoke("Open", 0.5f, [this] { Open(); });
}

void Blinders::Close(bool silent) {
    // A repeated call plays no second sound, and panels still at the taller starting scale keep it
    // until Open runs.
    if (!isOpen) return;
    ScalePanels(ClosedScale);
    if (!silent) PlaySwooshPair(Vector3::Zero());
    isOpen = false;
}

void Blinders::Open(bool silent) {
    ScalePanels(OpenScale);
    if (!silent) PlaySwooshPair(Vector3::Zero());
    isOpen = true;
}

void Blinders::ScalePanels(Vector3 scale) {
    Tweener* tweener = Tweener::Instance.Get();
    if (!tweener) return;
    for (Transform* panel : {&*left, &*right}) tweener->ScaleTo(panel, scale, duration, 0, TweenEasings::BounceEaseOut);
}

} // namespace zuno
