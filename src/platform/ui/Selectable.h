#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Renderers.h"
#include "platform/ui/IPointerHandler.h"

namespace zuno {

// How a control shows its state.
enum class SelectableTransition {
    None,      // the control shows its states itself
    ColorTint, // the target image takes the colour of the state
};

// The base of the interactive controls: an interactable flag and the four visual states
// (normal, highlighted while the pointer is over it, pressed, disabled) shown on `targetGraphic`.
// The pointer handlers are virtual so a control of the game can replace them.
class Selectable : public Component, public IPointerHandler {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Ref<Image> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    enum class State {
        Normal,
        Highlighted,
        Pressed,
        Disabled
    };

    void Start() override;
    void Update() override;

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    State CurrentState() const;
    // Makes this control the current selection of the event system.
    void Select();
    bool IsSelected() const;

protected:
    // Shows the current state on the target image (only when it changed, unless `force`).
    void ApplyState(bool force = false);

    bool hovered = false;
    bool pressed = false;

private:
    State shown = State::Normal;
    bool anyShown = false;
};

} // namespace zuno
