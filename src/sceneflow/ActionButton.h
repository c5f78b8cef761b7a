#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Renderers.h"

namespace zuno {

// Grows a control a little and tints its border yellow while the pointer is over it. HoverIn
// and HoverOut are bound to the control's pointer enter and exit where the screen is laid out.
// The scales are absolute: the control is laid out at scale 1.
class ActionButton : public Component {
public:
    Ref<Image> border;

    void Start() override;
    void HoverIn();
    void HoverOut();
};

} // namespace zuno
