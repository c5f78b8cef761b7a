/*
 * Derives one visual state from the interactable flag and the pointer flags, and tints the target
 * image when that state changes. The handlers only update flags and then call ApplyState; Update
 * calls it too, which catches changes that arrive without a pointer event.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/EventSystem.h"

namespace zuno {

void Selectable::Start() { ApplyState(true); }

// A scene may switch `interactable` at any time; the look follows within the frame.
void Selectable::Update() { ApplyState(); }

void Selectable::OnPointerEnter(const PointerEvent&) {
    hovered = true;
    ApplyState();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    hovered = false;
    ApplyState();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed = true;
    Select();
    ApplyState();
}

// Clears the flag even on a disabled control; otherwise one disabled during a press would look
// pressed once enabled again.
void Selectable::OnPointerUp(const PointerEvent&) {
    pressed = false;
    ApplyState();
}

// The order of the tests is the priority: a press that leaves the control still shows as Pressed
// until release.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed) return State::Pressed;
    if (hovered) return State::Highlighted;
    return State::Normal;
}

void Selectable::Select() { EventSystem::SetSelected(&gameObject()); }

bool Selectable::IsSelected() const { return EventSystem::Selected() == &gameObject(); }

void Selectable::ApplyState(bool force) {
    const State state = CurrentState();
    if (!force && anyShown && state == shown) return;
    shown = state;
    anyShown = true;
    if (transition != SelectableTransition::ColorTint) return;
    Image* image = targetGraphic.Get();
    if (!image) return;
    switch (state) {
    case State::Normal: image->color = normalColor; break;
    case State::Highlighted: image->color = highlightedColor; break;
    case State::Pressed: image->color = pressedColor; break;
    case State::Disabled: image->color = disabledColor; break;
    }
}

} // namespace zuno
