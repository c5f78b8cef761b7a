#pragma once
#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace zuno {

// A horizontal slider: a value between minValue and maxValue, set by pressing and dragging
// along the slider's own rectangle (left end = minValue). `fillRect` is stretched from the
// left up to the value and `handleRect` is anchored at it; both are children laid out by the
// slider. `onValueChanged` runs with the new value whenever the value changes, by the
// pointer or by SetValue.
class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<std::function<void(float)>> onValueChanged;

    void Start() override;

    float Value() const { return value; }
    // Clamps to the range, and runs onValueChanged when the value actually changes.
    void SetValue(float v);
    // The value as a fraction 0..1 of the range.
    float NormalizedValue() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    float Clamped(float v) const;
    void SetFromPointer(Vector2 screen);
    void UpdateVisuals();

    float value = 0;
};

} // namespace zuno
