#pragma once
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextStyle.h"

namespace zuno {

class Component;

// Where a command goes in the drawing order, compared field by field. The world pass sorts by
// sorting layer and order (those of the sorting group when the renderer is inside one, so a
// group's parts stay together), then by the renderer's own layer and order inside its group,
// then by creation. Canvases follow the world in their own order.
struct DrawOrder {
    int canvas = 0;              // 0 for the world, then 1, 2, ... for the canvases bottom first
    int layer = 0;               // the sorting group's sorting layer, or the renderer's own
    int order = 0;               // the sorting group's sorting order, or the renderer's own
    long groupRank = 0;          // creation rank of the sorting group (of the renderer when ungrouped)
    int innerLayer = 0;          // the renderer's own layer inside its group (0 when ungrouped)
    int innerOrder = 0;          // the renderer's own order inside its group (0 when ungrouped)
    long rank = 0;               // creation rank of the renderer (hierarchy order under a canvas)
    const void* group = nullptr; // the sorting group, for whoever inspects a list; not compared

    bool operator<(const DrawOrder& o) const;
};

enum class DrawKind {
    Picture,  // a sprite's art, or part of it, in a turned and mirrored rectangle
    Text,     // a text anchored at a point
    Triangles // filled triangles of one colour (meshes, lines)
};

// How a picture's texture relates to its size on screen.
enum class PictureFit {
    Snapped, // art rasterized at the on-screen size in whole pixels and copied unscaled (sprites)
    Exact,   // drawn at exactly `size` (user-interface pictures)
    Resized  // the size changes all the time (particles): art from a coarse size, scaled to `size`
};

// One thing to draw, in screen pixels (origin bottom-left, y up), with everything a backend
// needs to rasterize it. Texts and sprites point into the scene's renderers: a list is drawn in
// the frame it was built in.
struct DrawCommand {
    DrawKind kind = DrawKind::Picture;
    DrawOrder sort;
    // The renderer that appended it, for whoever inspects a list (a layout check names the
    // element and finds its container through it); backends ignore it.
    const Component* source = nullptr;

    // Placement. Pictures: `position` is where the pivot lands; texts: the alignment point at
    // mid-height. `degrees` turn counter-clockwise about that point; flips mirror in place.
    Vector2 position;
    Vector2 size; // pictures, in pixels
    Vector2 pivot{0.5f, 0.5f};
    float degrees = 0;
    bool flipX = false;
    bool flipY = false;
    Color color = Color::White(); // the tint; texts take theirs from `style`

    // Material.
    const Sprite* sprite = nullptr; // pictures
    Rect uvRect{0, 0, 1, 1};        // the part of the picture shown, in 0..1 from the bottom-left
    PictureFit fit = PictureFit::Snapped;
    std::string_view text; // texts
    TextStyle style;       // texts

    // Triangles: ranges of the list's vertices and indices (indices count from firstVertex).
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;

    // Drawn only inside `clip` (screen pixels) when `clipped`: a canvas kept out of the
    // screen's insets.
    bool clipped = false;
    Rect clip;
};

} // namespace zuno
