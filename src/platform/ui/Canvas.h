#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenSpaceRoot.h"
#include "platform/render/Sprite.h"

namespace zuno {

class DrawList;
class RectTransform;

// A screen-space overlay: the root of a tree of RectTransforms drawn over the world.
// Layout happens in canvas units; a canvas unit is `ScaleFactor()` screen pixels, chosen so
// that `referenceResolution` fills the screen by width (match 0), by height (match 1) or a
// blend of the two in between (the mean of the two scales taken in log space).
//
// Drawing order: canvases by `sortingOrder` (higher on top; equal orders in creation order),
// and inside a canvas its objects depth first in hierarchy order, later on top.
class Canvas : public ScreenSpaceRoot {
public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    // The camera this canvas is attached to; overlays draw without one, menus set it
    // for scenes that want it (SceneChanger::AttachCamera). A handle, so a camera that
    // goes with its scene reads as none.
    Ref<Camera> camera;
    float planeDistance = 100;

    void Awake() override;

    // Screen pixels per canvas unit at the current screen size.
    float ScaleFactor() const;
    // The whole screen, in pixels.
    Rect ScreenRect() const;

    // The current engine's live, active and enabled canvases, in drawing order (bottom first).
    static std::vector<Canvas*> AllInDrawOrder();
    // The active RectTransforms of this canvas in drawing order (bottom first). Objects under
    // a nested canvas belong to that canvas and are left out.
    std::vector<RectTransform*> ElementsInDrawOrder() const;
    // Appends what the elements' renderers show, in drawing order, as canvas number `index`
    // of the frame (1 for the bottom one).
    void AppendDraw(DrawList& list, int index) const;

private:
    ComponentList<Canvas>::Membership membership{this};
};

} // namespace zuno
