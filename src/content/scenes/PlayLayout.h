#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "play/Hand.h"

namespace zuno {

// Lays the play scene out for the screen's shape, and again whenever the screen changes size.
// Landscape: the board on the left, the score column and the hand on the right. Portrait (a
// phone held upright): the score above the board, the board across the full width, the hand
// below it. The board itself never moves, so every cell keeps its world position; the camera,
// the score column and the hand move around it. The background always covers the whole view.
class PlayLayout : public Component {
public:
    Ref<Camera> cam;
    Ref<Transform> background;
    // The root of the score column.
    Ref<Transform> hud;
    Ref<Transform> handArea;
    Ref<Hand> hand;

    // Where things go in landscape, as built.
    Vector3 landscapeHud{0, 0, 0};
    Vector3 landscapeHand{0, 0, 0};

    // The world area shown whole in portrait: the board's width with a margin, from the score
    // label above the board down to the hand below it.
    static constexpr float PortraitWidth = 10.8f;
    static constexpr float PortraitTop = 8.0f;
    static constexpr float PortraitBottom = -9.6f;
    static constexpr Vector3 PortraitHud{-2, 6.8f, 0};
    static constexpr Vector3 PortraitHand{-2, -6.5f, 0};

    void Update() override;

    bool IsPortrait() const { return portrait; }
    // Lays the scene out for a screen of `size` pixels; the scene calls it once its parts are set.
    void Apply(Vector2 size);

private:
    void MoveHand(Vector3 to);
    void CoverView();

    Vector2 laidOutFor{0, 0};
    bool portrait = false;
};

} // namespace zuno
