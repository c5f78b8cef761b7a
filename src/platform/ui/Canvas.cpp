#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace zuno {

namespace {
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
    const float width = Screen::Width();
    const float height = Screen::Height();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1;
    const float logWidth = std::log2(width / referenceResolution.x);
    const float logHeight = std::log2(height / referenceResolution.y);
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

Rect Canvas::ScreenRect() const { return {0, 0, Screen::Width(), Screen::Height()}; }

std::vector<Canvas*> Canvas::AllInDrawOrder() {
    std::vector<Canvas*> out;
    const auto* canvases = ComponentList<Canvas>::OfCurrent();
    if (!canvases) return out;
    for (Canvas* c : canvases->All())
        if (c->IsAlive() && c->IsActiveAndEnabled()) out.push_back(c);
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
