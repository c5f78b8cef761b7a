#include "platform/ui/Button.h"

namespace zuno {

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    // A copy: an action may change the list or destroy the button (a scene change).
    const auto actions = onClick;
    for (const auto& action : actions)
        if (action) action();
}

} // namespace zuno
