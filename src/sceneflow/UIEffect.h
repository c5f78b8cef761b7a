#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace zuno {

// Squeezes a control while it is pressed: bound to the control's pointer down and up where
// the screen is laid out. Relative steps, so presses without releases compound (0.9, 0.81, ...).
class UIEffect : public Component {
public:
    static inline Ref<UIEffect> instance; // the first one made; later ones do not replace it

    void Awake() override;

    void OnPointDownBtn(Transform* tf);
    void OnPointUpBtn(Transform* tf);
};

} // namespace zuno
