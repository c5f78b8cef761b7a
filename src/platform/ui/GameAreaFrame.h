#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace zuno {

// Keeps its object's RectTransform on the game area: the whole screen, or on a screen wider
// than `maxAspect` the centred part of that aspect, so that controls placed in it stay beside
// the play on an ultrawide monitor instead of out in the margins.
class GameAreaFrame : public Component {
public:
    float maxAspect = 16.0f / 9.0f;

    // The game area of a screen of `size` pixels.
    static Rect Of(Vector2 size, float maxAspect = 16.0f / 9.0f);

    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

} // namespace zuno
