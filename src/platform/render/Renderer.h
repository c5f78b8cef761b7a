#pragma once
#include "platform/core/Component.h"

namespace zuno {

class DrawList;
struct ScreenLayout;

// The base of every component that draws. The draw list visits each active, enabled renderer
// once per frame and the renderer appends its own commands, so the list needs to know no kind.
class Renderer : public Component {
public:
    // The place in the world's drawing order (higher layers, then higher orders, on top). Under
    // a canvas the hierarchy decides instead.
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Appends what this renderer shows in the world, through the list's camera projection.
    virtual void AppendDraw(DrawList&) const {}
    // Appends what this renderer shows as part of a user-interface element laid out at `layout`.
    virtual void AppendScreenDraw(DrawList&, const ScreenLayout&) const {}
};

} // namespace zuno
