#pragma once
#include "mascot/Dude.h"
#include "mascot/DudeClips.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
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
    // The definition panel (the welcome line and the definitions) and its text.
    Ref<Transform> definitionPanel;
    Ref<TextRenderer> definition;
    // The mascot and its body's clips, kept clear of the menu buttons upright (optional).
    Ref<Dude> mascot;
    Ref<DudeClips> mascotClips;

    // Where things go in landscape, as built.
    Vector3 landscapeHud{0, 0, 0};
    Vector3 landscapeHand{0, 0, 0};
    Vector3 landscapeDefinition{0, 0, 0};
    float landscapeDefinitionSize = 0.3f;
    float landscapeDefinitionWidth = 10.5f;
    // The definition's box under the board in landscape: three lines at the built size, four
    // once shrunk; a longer one is cut short rather than run off the screen.
    static constexpr float LandscapeDefinitionHeight = 1.0f;
    // How far a long definition may shrink, as a share of its laid-out size.
    static constexpr float DefinitionShrink = 0.8f;

    // The world area shown whole in portrait: the board's width with a margin, from the score
    // label above the board down to the hand below it.
    static constexpr float PortraitWidth = 10.8f;
    static constexpr float PortraitTop = 8.0f;
    static constexpr float PortraitBottom = -9.6f;
    static constexpr Vector3 PortraitHud{-2, 6.8f, 0};
    static constexpr Vector3 PortraitHand{-2, -6.5f, 0};
    // Upright, the definitions read between the board and the hand, large enough for a phone's
    // small pixels: where the screen is tall enough the hand moves down to make room for them,
    // by at most `PortraitDefinitionRoom`, keeping `PortraitControlsStrip` free above the bottom
    // edge for the menu buttons.
    static constexpr float PortraitDefinitionRoom = 1.2f;
    static constexpr float PortraitControlsStrip = 2.0f;
    static constexpr float PortraitDefinitionSize = 0.48f;
    static constexpr float PortraitDefinitionWidth = 10;

    void Update() override;

    bool IsPortrait() const { return portrait; }
    // Lays the scene out for a screen of `size` pixels; the scene calls it once its parts are set.
    void Apply(Vector2 size);

private:
    void MoveHand(Vector3 to);
    // Upright the mascot stands on the menu buttons' strip, not under it.
    void RaiseMascot(float inset);
    // Puts the definitions in the band between the board and the hand's area, upright.
    void PlaceDefinition(float handY);
    float BandShortfall(float handY) const;
    void CoverView();
    void KeepBalloonUnderDefinition();

    Vector2 laidOutFor{0, 0};
    bool portrait = false;
};

} // namespace zuno
