#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace zuno {

// The standard push button: a click (press and release on it) runs `onClick` in order while
// the button is interactable.
class Button : public Selectable {
public:
    std::vector<std::function<void()>> onClick;

    void OnPointerClick(const PointerEvent& event) override;
    // Runs the click actions as a click would.
    void Press();
};

} // namespace zuno
