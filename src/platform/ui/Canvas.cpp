/*
 * Works out a canvas's scale and usable screen area, and gathers canvases and their elements in
 * drawing order. Both lists run bottom first, so drawing walks them forwards and the pointer
 * search in EventSystem walks them backwards.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/CameraProjection.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace zuno {

namespace {
// Adds a parent before its children, which puts children on top. An inactive object or a nested
// canvas cuts off its whole subtree, not just itself.
void CollectElements(const Transform& node, std::vector<RectTransform*>& out) {
    for (const Transform* child : node.Children()) {
        const GameObject& go = child->gameObject();
        if (!go.ActiveInHierarchy() || go.GetComponent<Canvas>()) continue;
        if (auto* rect = go.GetComponent<RectTransform>()) out.push_back(rect);
        CollectElements(*child, out);
    }
}
} // namespace

void Canvas::Awake() {
    // Pointer events need an event system; a scene with a canvas gets one without asking.
    EventSystem::Ensure();
}

float Canvas::ScaleFactor() const {
    const Rect screen = ScreenRect();
    const float width = screen.width;
    const float height = screen.height;
    // Guards the divisions and logarithms below, which need positive sizes.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1;
    // With a 1280x720 reference and a usable area of 2560x720, the logs are 1 and 0; match 0.5
    // gives 0.5, so the scale is 2^0.5, about 1.41.
    const float logWidth = std::log2(width / referenceResolution.x);
    const float logHeight = std::log2(height / referenceResolution.y);
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

// The screen less its safe-area insets, so that no control or text sits under a notch.
Rect Canvas::ScreenRect() const {
    const Vector2 screen{Screen::Width(), Screen::Height()};
    const ScreenInsets insets = Screen::SafeInsets();
    const Vector2 safe = CameraProjection::SafeSize(screen, insets);
    if (safe.x == screen.x && safe.y == screen.y) return {0, 0, screen.x, screen.y};
    return {insets.left, insets.bottom, safe.x, safe.y};
}

std::vector<Canvas*> Canvas::AllInDrawOrder() {
    std::vector<Canvas*> out;
    const auto* canvases = ComponentList<Canvas>::OfCurrent();
    if (!canvases) return out;
    for (Canvas* c : canvases->All())
        if (c->IsAlive() && c->IsActiveAndEnabled()) out.push_back(c);
    // The sort must be stable, or canvases with equal sortingOrder could swap places between
    // frames.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<RectTransform*> Canvas::ElementsInDrawOrder() const {
    std::vector<RectTransform*> out;
    if (!gameObject().ActiveInHierarchy()) return out;
    if (auto* own = GetComponent<RectTransform>()) out.push_back(own);
    CollectElements(transform(), out);
    return out;
}

} // namespace zuno
