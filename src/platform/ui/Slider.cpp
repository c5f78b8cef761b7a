/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle. Pointer
 * presses and drags become a fraction of the slider's width, then go through SetValue, the one
 * path that notifies listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace zuno {

void Slider::Start() {
    Selectable::Start();
    // Assigned directly, so fitting the initial value to the range does not run the listeners.
    value = Clamped(value);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float next = Clamped(v);
    if (next == value) return;
    value = next;
    UpdateVisuals();
    // A copy: a listener may rebind the list.
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners)
        if (listener) listener(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also works for a reversed range: from 10 down to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) SetFromPointer(event.position);
}

float Slider::Clamped(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    float c = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) c = std::round(c);
    return c;
}

void Slider::SetFromPointer(Vector2 screen) {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const Rect area = own->ScreenRect();
    if (area.width <= 0) return;
    const float t = Mathf::Clamp01((screen.x - area.x) / area.width);
    // A press at x 150 on a slider starting at 100 and 200 wide gives t = 0.25; over 0 to 10 that
    // is 2.5, stored as 3 with wholeNumbers.
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, t));
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, fill->anchorMin.y};
        fill->anchorMax = {t, fill->anchorMax.y};
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = {t, handle->anchorMin.y};
        handle->anchorMax = {t, handle->anchorMax.y};
    }
}

} // namespace zuno
