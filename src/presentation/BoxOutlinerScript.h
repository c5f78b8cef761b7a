#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace zuno {

// Shrinks the inner part of a boxed sprite so that the outer sprite shows around it as a frame
// `outlineWidth` wide in total per axis.
class BoxOutlinerScript : public Component {
public:
    float outlineWidth = 0.2f;
    Ref<Transform> innerObject;

    void Start() override;
    void DoOutline();
};

} // namespace zuno
