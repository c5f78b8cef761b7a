#pragma once
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace zuno {

class Canvas;

// The rectangle of a user-interface object, laid out inside its parent's rectangle (the nearest
// ancestor with a RectTransform, or the canvas, which covers the screen):
//   - anchorMin / anchorMax: the corners of the anchor box, as fractions of the parent rectangle;
//   - sizeDelta: the size added to the anchor box, in canvas units (the size itself when the
//     anchors meet in one point);
//   - pivot: the point of the rectangle (fractions of its size) that sits at anchoredPosition;
//   - anchoredPosition: the pivot's offset from the anchor box's point at `pivot`, in canvas units.
// The object's Transform local scale (x and y) scales the rectangle, and everything inside it,
// about the pivot, so scale tweens show on screen. The Transform's position is not used.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    // Whether the pointer can hit this rectangle (when it shows an image or handles events).
    bool raycastTarget = true;

    // The rectangle on screen now, in pixels with the origin at the bottom-left.
    Rect ScreenRect() const;
    // The pivot's point on screen, in pixels.
    Vector2 ScreenPivot() const;
    // Screen pixels per canvas unit inside this rectangle: the canvas scale times the local
    // scales of this object and its laid-out ancestors. Text under a canvas is fontSize × y.
    Vector2 PixelScale() const;
    // The size in canvas units, before scaling.
    Vector2 Size() const;
    // The canvas this rectangle belongs to, or nullptr.
    Canvas* RootCanvas() const;

    // Convenience for builders: fill the parent, inset by `inset` canvas units on every side.
    void Stretch(float inset = 0);
    // Convenience for builders: a fixed-size rectangle anchored at one point of the parent.
    void Place(Vector2 anchor, Vector2 pivotPoint, Vector2 position, Vector2 size);

private:
    // What a child lays itself out in: a screen rectangle and the pixels per canvas unit.
    struct Frame {
        Rect rect;
        Vector2 pivotPoint;
        Vector2 unit{1, 1};
    };
    Frame Layout() const;
    Frame ParentFrame() const;
};

} // namespace zuno
