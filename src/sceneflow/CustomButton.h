#pragma once
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Button.h"

namespace zuno {

// The game's button: white while the pointer is over it, back to the caption's colour after,
// and a click sound (one of four, drawn anew each click, over a soft tick) before its actions.
// It shows its own states, so the standard colour tint is off.
class CustomButton : public Button {
public:
    CustomButton() { transition = SelectableTransition::None; }

    Ref<TextRenderer> text;
    Ref<Image> img;
    Color color = Color::Clear(); // the caption's colour, saved when the pointer enters
    Ref<Camera> cam;

    void Start() override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
};

} // namespace zuno
