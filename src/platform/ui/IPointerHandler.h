#pragma once
#include "platform/core/Math.h"

namespace zuno {

enum class PointerButton {
    Left
};

// What a pointer event tells its receiver, in screen pixels (origin bottom-left, y up).
struct PointerEvent {
    Vector2 position;
    Vector2 pressPosition; // where the current press began (the position itself outside a press)
    PointerButton button = PointerButton::Left;
};

// Receives the pointer events the event system sends to a user-interface object. Every method
// has an empty default, so a receiver overrides only what it cares about.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Down and up both on this object.
    virtual void OnPointerClick(const PointerEvent&) {}
};

// Receives the pointer's movement while the press that began on this object is held.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent&) = 0;
};

} // namespace zuno
