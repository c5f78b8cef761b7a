#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/IPointerHandler.h"

namespace zuno {

// Pointer events bound to actions where a screen is laid out, so a scene can wire a control's
// enter, exit, down, up and click to any operation without a class of its own.
class EventTrigger : public Component, public IPointerHandler {
public:
    using Actions = std::vector<std::function<void()>>;
    Actions onPointerEnter;
    Actions onPointerExit;
    Actions onPointerDown;
    Actions onPointerUp;
    Actions onPointerClick;

    void OnPointerEnter(const PointerEvent&) override { Run(onPointerEnter); }
    void OnPointerExit(const PointerEvent&) override { Run(onPointerExit); }
    void OnPointerDown(const PointerEvent&) override { Run(onPointerDown); }
    void OnPointerUp(const PointerEvent&) override { Run(onPointerUp); }
    void OnPointerClick(const PointerEvent&) override { Run(onPointerClick); }

private:
    static void Run(const Actions& actions);
};

} // namespace zuno
