#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawList.h"

namespace zuno::testkit {

// One thing a player sees, found in a frame's draw list: a text (its measured box) or a picture,
// named after the object whose renderer drew it.
struct LayoutElement {
    std::string name;
    Rect rect;
    bool text = false;
    float lineHeight = 0; // texts
    int index = 0;        // place in the drawing order
    int layer = 0;        // 0 for the world, then the canvases bottom first
    bool piece = false;   // a letter of a tile: play, over which a card may lie
    const GameObject* object = nullptr;
    std::string art;   // pictures: the art's name
    std::string shown; // texts: what it says
    float alpha = 1;
    Rect uv{0, 0, 1, 1}; // pictures: the part of the art shown
};

// How much two rectangles overlap; none when the overlap is at most `slack` wide or high.
float OverlapArea(const Rect& a, const Rect& b, float slack);
// Whether `inner` lies within `outer`, `slack` pixels allowed past each side.
bool Inside(const Rect& inner, const Rect& outer, float slack);

// The layout rules a screen must keep, checked over one frame's draw list and the scene's
// controls. Every broken rule is one line naming the elements and their rectangles.
//  - texts lie on screen and inside the panel, field or button that holds them (the nearest
//    ancestor that draws a picture); on the card art ("panel") inside its header band or its
//    body, clear of the border, and so do the controls on it;
//  - no two texts overlap, and no button or panel of the same layer (the world, or one canvas)
//    that a text does not belong to cuts across it; a layer above is an overlay that may;
//  - controls lie inside the game area, none overlaps another of its layer, nor the board or hand;
//  - leaderboard flags are centred on their rows, a slider's handle is at its value, a focused
//    field's caret is inside the field; the ">" page arrow is dimmed while the board shows no
//    row to page on from;
//  - texts keep `clearance` pixels from the board's cells and the hand panel, unless they lie
//    on a card laid over the play; the mascot's body covers no text;
//  - controls are at least `minControlHeight` pixels high where their art is painted (not
//    counting its transparent margins), and texts are set in at least `minFontSize` pixels.
struct LayoutRules {
    Rect gameArea;
    float minControlHeight = 40;
    float minFontSize = 11;
    // A line's height per pixel of font size (DejaVu Sans' line skip per point).
    float lineSkipPerEm = 1.164f;
    float clearance = 4;
    // The part of an art's rectangle its opaque pixels fill, in fractions of it (x, y from the
    // top-left, width, height); the whole rectangle when not given or not known.
    std::function<Rect(const std::string& art)> paintedPart;
    // An art's own width over height (0 when not known): a control's art drawn at more than
    // `maxStretch` times or under 1 / `maxStretch` of it is stretched out of shape, its round ends
    // squeezed to points or blurred.
    std::function<float(const std::string& art)> artAspect;
    float maxStretch = 2.5f;
};

std::vector<LayoutElement> ElementsOf(const DrawList& list);
std::vector<std::string> CheckLayout(const DrawList& list, Scene& scene, const LayoutRules& rules);
std::string Describe(const std::string& name, const Rect& r);

} // namespace zuno::testkit
