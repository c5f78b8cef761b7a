#include "content/scenes/PlayLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/scenes/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "play/Board.h"

namespace zuno {

namespace {

// The background art's size in world units, as the scene builds it.
constexpr Vector2 BackgroundSize{17.8f, 10};
// Half the hand area's side, as the scene builds it, and how far inside that square its frame is
// drawn (the art leaves 8 of its 256 units bare on each side).
constexpr float HandAreaHalf = 2.7f;
constexpr float HandFrameInset = 2 * HandAreaHalf * 8 / 256;
// The smallest line height in pixels that a small phone's screen still reads well: an 11 px font
// (DejaVu Sans sets a line at 1.164 of its size).
constexpr float MinTextPixels = 13.0f;
// The lower edge of the board's bottom row.
constexpr float BoardBottom = MainSceneLayout::GridFirst.y - (Board::Rows - 0.5f);
// The clearance in pixels the definitions' line keeps from the board above and the hand below.
constexpr float BandMarginPixels = 5.0f;
// The least gap in world units the hand's frame keeps above the menu buttons' strip.
constexpr float HandFloorGap = 0.1f;
// In front of the mascot's body and face, behind its balloon: the mascot never hides the line.
constexpr int DefinitionOrder = 15;

// The world rectangles of the controls a player can use now.
std::vector<Rect> ControlRects() {
    std::vector<Rect> out;
    const Camera* cam = Camera::Main();
    if (!cam) return out;
    for (const auto& object : Engine::Require().scene().Objects()) {
        const Selectable* control = object->GetComponent<Selectable>();
        const RectTransform* rect = object->GetComponent<RectTransform>();
        if (!control || !rect || !control->IsInteractable()) continue;
        const Rect s = rect->ScreenRect();
        if (s.width <= 0 || s.height <= 0) continue;
        const Vector3 a = cam->ScreenToWorldPoint({s.x, s.y, 0});
        const Vector3 b = cam->ScreenToWorldPoint({s.x + s.width, s.y + s.height, 0});
        out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
    return out;
}

} // namespace

void PlayLayout::Update() {
    const Vector2 size = Engine::Require().ScreenSize();
    if (size.x != laidOutFor.x || size.y != laidOutFor.y) Apply(size);
}

void PlayLayout::Apply(Vector2 size) {
    laidOutFor = size;
    if (Dude* dude = mascot.Get(); dude && !dude->keepClear) dude->keepClear = ControlRects;
    if (TextRenderer* text = definition.Get()) text->sortingOrder = std::max(text->sortingOrder, DefinitionOrder);
    portrait = size.x > 0 && size.y > size.x;
    Camera* camera = cam.Get();
    if (!camera) return;
    if (portrait) {
        // The menu buttons' strip below the hand is part of the area shown, so that the buttons
        // never come over the hand however little the screen holds.
        const float bottom = PortraitBottom - PortraitControlsStrip;
        const float height = PortraitTop - bottom;
        camera->transform().SetPosition({PortraitHud.x, (PortraitTop + bottom) / 2, -10});
        camera->orthographicSize = height / 2;
        camera->minVisibleAspect = PortraitWidth / height;
        if (Transform* column = hud.Get()) column->SetPosition(PortraitHud);
        // What the screen shows beyond the laid-out area.
        const float spare = camera->VisibleHalfHeight() - height / 2;
        float drop = std::clamp(spare, 0.0f, PortraitDefinitionRoom);
        drop += BandShortfall(PortraitHand.y - drop);
        MoveHand(PortraitHand - Vector3{0, drop, 0});
        PlaceDefinition(PortraitHand.y - drop);
        RaiseMascot(PortraitControlsStrip);
        KeepBalloonUnderDefinition();
    } else {
        camera->transform().SetPosition({0, 0, -10});
        camera->orthographicSize = 5;
        camera->minVisibleAspect = 16.0f / 9.0f;
        if (Transform* column = hud.Get()) column->SetPosition(landscapeHud);
        MoveHand(landscapeHand);
        RaiseMascot(0);
        if (Dude* dude = mascot.Get()) dude->bubbleCeiling = 1e9f;
        if (Transform* panel = definitionPanel.Get()) panel->SetPosition(landscapeDefinition);
        if (TextRenderer* text = definition.Get()) {
            // A phone on its side draws the landscape layout small: the line stays readable there.
            const float readable = cam ? MinTextPixels / cam->Projection().pixelsPerUnit : 0.0f;
            text->fontSize = std::max(landscapeDefinitionSize, readable);
            text->maxWidth = landscapeDefinitionWidth;
            text->maxHeight = std::max(LandscapeDefinitionHeight, text->fontSize);
            text->minFontSize = std::max(landscapeDefinitionSize * DefinitionShrink, readable);
        }
    }
    CoverView();
}

void PlayLayout::RaiseMascot(float inset) {
    if (Dude* dude = mascot.Get()) dude->bottomInset = inset;
    if (DudeClips* clips = mascotClips.Get()) clips->bottomInset = inset;
}

// The hand's frame, the hand and the block resting in it move together.
void PlayLayout::MoveHand(Vector3 to) {
    if (Transform* area = handArea.Get()) area->SetPosition(to);
    Hand* driver = hand.Get();
    if (!driver) return;
    const Vector3 delta = to - driver->transform().Position();
    if (delta.Length() < 1e-6f) return;
    driver->transform().SetPosition(to);
    if (TileBlock* block = driver->Current()) block->MoveHome(delta);
}

// On the smallest phones even one readable line does not fit between the board and the hand: the
// hand then gives up some of its gap above the menu buttons' strip, as far as that gap allows.
float PlayLayout::BandShortfall(float handY) const {
    const Camera* camera = cam.Get();
    if (!camera) return 0;
    const float pixelsPerUnit = camera->Projection().pixelsPerUnit;
    if (pixelsPerUnit <= 0) return 0;
    const float needed = (MinTextPixels + 2 * BandMarginPixels) / pixelsPerUnit;
    const float band = BoardBottom - (handY + HandAreaHalf - HandFrameInset);
    const float stripTop = camera->transform().Position().y - camera->VisibleHalfHeight() + PortraitControlsStrip;
    const float room = (handY - HandAreaHalf + HandFrameInset) - stripTop - HandFloorGap;
    return std::clamp(needed - band, 0.0f, std::max(room, 0.0f));
}

// Two lines fit the band when the hand has made room; where it could not, the text keeps its
// landscape size, which a screen that tall draws with large enough pixels.
void PlayLayout::PlaceDefinition(float handY) {
    const float handTop = handY + HandAreaHalf - HandFrameInset;
    const float band = BoardBottom - handTop;
    if (Transform* panel = definitionPanel.Get())
        panel->SetPosition({PortraitHud.x, (BoardBottom + handTop) / 2, landscapeDefinition.z});
    if (TextRenderer* text = definition.Get()) {
        // Never below the smallest size a phone's screen can be read at.
        const float readable = cam ? MinTextPixels / cam->Projection().pixelsPerUnit : 0.0f;
        text->fontSize = std::max(std::clamp(band / 2.5f, landscapeDefinitionSize, PortraitDefinitionSize), readable);
        text->maxWidth = PortraitDefinitionWidth;
        // A little clear of the board above and the hand's frame below.
        text->maxHeight = std::max(band - 0.2f, text->fontSize);
        // Fitting a long definition shrinks it only as far as it stays readable, then cuts it.
        text->minFontSize = std::max(text->fontSize * DefinitionShrink, readable);
    }
}

// Upright the balloon stands between the definitions and the mascot, clear of both.
void PlayLayout::KeepBalloonUnderDefinition() {
    Dude* dude = mascot.Get();
    const Transform* panel = definitionPanel.Get();
    const TextRenderer* text = definition.Get();
    if (!dude || !panel || !text) return;
    const float lines = std::max(text->maxHeight, text->fontSize * 1.25f);
    dude->bubbleCeiling = panel->Position().y - lines / 2 - 0.15f;
}

// Scaled evenly until it covers the view, so no bare bars show at any shape.
void PlayLayout::CoverView() {
    Transform* art = background.Get();
    const Camera* camera = cam.Get();
    if (!art || !camera) return;
    const float halfHeight = camera->VisibleHalfHeight();
    const float halfWidth = camera->HalfWidth();
    const float scale = std::max({1.0f, 2 * halfWidth / BackgroundSize.x, 2 * halfHeight / BackgroundSize.y});
    const Vector3 centre = camera->transform().Position();
    art->SetPosition({centre.x, centre.y, art->Position().z});
    art->SetLocalScale({scale, scale, 1});
}

} // namespace zuno
