#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Renderers.h"

namespace zuno {

// A short status text that floats upwards, shrinks to half its size and fades out, then
// removes its own object.
class FlyingText : public Component {
public:
    Ref<TextRenderer> text; // the label on its own object, taken on the first frame
    float alpha = 1;
    float speed = 1;    // world units per second upwards
    float duration = 2; // seconds to fade out
    Vector2 startScale; // the label's scale, taken on the first frame

    void Start() override;
    void Update() override;
};

} // namespace zuno
