/*
 * Works out where a user-interface rectangle lies on screen by recursing up the ancestors. Layout
 * asks ParentFrame for the surrounding frame, which takes the Layout of the nearest ancestor
 * rectangle, until a canvas or the bare screen ends the climb. Nothing is cached here, so a query
 * reflects the current anchors and scales and costs more the deeper the nesting. A frame pairs a
 * pixel rectangle with its pixels per canvas unit, so canvas-unit offsets convert at each level.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace zuno {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
} // namespace

Rect RectTransform::ScreenRect() const { return Layout().rect; }
Vector2 RectTransform::ScreenPivot() const { return Layout().pivotPoint; }
Vector2 RectTransform::PixelScale() const { return Layout().unit; }

// Turns the pixel span of the anchors back into canvas units; this object's own scale plays no
// part. With a parent 800 pixels wide at 2 pixels per unit, anchors 0 to 1 and a sizeDelta of -20,
// the width is 800 / 2 - 20 = 380.
Vector2 RectTransform::Size() const {
    const Frame parent = ParentFrame();
    const Vector2 span = Mul(anchorMax - anchorMin, parent.rect.Size());
    // Inside a parent scaled to nothing the anchor box has no size in canvas units either.
    const float x = parent.unit.x != 0 ? span.x / parent.unit.x : 0;
    const float y = parent.unit.y != 0 ? span.y / parent.unit.y : 0;
    return Vector2{x, y} + sizeDelta;
}

Canvas* RectTransform::RootCanvas() const { return GetComponentInParent<Canvas>(); }

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vector2 anchor, Vector2 pivotPoint, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    anchoredPosition = position;
    sizeDelta = size;
}

RectTransform::Frame RectTransform::ParentFrame() const {
    // The canvas object itself covers the screen.
    if (const Canvas* own = GetComponent<Canvas>()) {
        const Rect screen = own->ScreenRect();
        const float s = own->ScaleFactor();
        return {screen, screen.Center(), {s, s}};
    }
    // Ancestors with neither component are skipped, so their local scale does not reach this
    // rectangle.
    for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        if (const auto* rect = go.GetComponent<RectTransform>()) return rect->Layout();
        if (const auto* canvas = go.GetComponent<Canvas>()) {
            const float s = canvas->ScaleFactor();
            return {canvas->ScreenRect(), canvas->ScreenRect().Center(), {s, s}};
        }
    }
    // Outside any canvas: the screen, one pixel per unit.
    const Rect screen{0, 0, Screen::Width(), Screen::Height()};
    return {screen, screen.Center(), {1, 1}};
}

RectTransform::Frame RectTransform::Layout() const {
    if (const Canvas* own = GetComponent<Canvas>()) {
        const float s = own->ScaleFactor();
        return {own->ScreenRect(), own->ScreenRect().Center(), {s, s}};
    }
    const Frame parent = ParentFrame();
    const Vector2 lo = parent.rect.Min() + Mul(anchorMin, parent.rect.Size());
    const Vector2 hi = parent.rect.Min() + Mul(anchorMax, parent.rect.Size());
    const Vector2 size = (hi - lo) + Mul(sizeDelta, parent.unit);
    // For a parent spanning 0 to 400 pixels at 2 pixels per unit, anchors and pivot 0.5, position
    // 10 and size 100: size is 200 and the pivot lands at 200 + 20 = 220.
    const Vector2 pivotPoint = lo + Mul(hi - lo, pivot) + Mul(anchoredPosition, parent.unit);

    const Vector3 local = transform().LocalScale();
    const Vector2 scale{std::fabs(local.x), std::fabs(local.y)};
    const Vector2 scaled = Mul(size, scale);
    // Measuring from the pivot keeps that point fixed while the scale moves the edges.
    const Vector2 min = pivotPoint - Mul(pivot, scaled);
    return {{min.x, min.y, scaled.x, scaled.y}, pivotPoint, Mul(parent.unit, scale)};
}

} // namespace zuno
