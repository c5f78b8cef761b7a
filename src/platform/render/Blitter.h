#pragma once
#include <span>

#include "platform/core/Math.h"
#include "platform/render/DrawCommand.h"

namespace zuno {

// What a backend implements to show a draw list: it rasterizes commands one at a time, in the
// order given, with no knowledge of the scene. Each draw call returns false when it could not
// draw its command (art or font that failed); the list goes on with the next one.
class Blitter {
public:
    virtual ~Blitter() = default;

    // Starts a frame of `screen` pixels filled with `background`.
    virtual void Clear(Color background, Vector2 screen) = 0;
    // From now on only what lies inside `area` (screen pixels, y up) is drawn; nullptr: all of
    // the screen again. Clear draws everywhere.
    virtual void SetClip(const Rect* area) { (void)area; }
    virtual bool DrawPicture(const DrawCommand& command) = 0;
    virtual bool DrawText(const DrawCommand& command) = 0;
    // `indices` count from the first of `vertices`, three per triangle.
    virtual bool DrawTriangles(const DrawCommand& command, std::span<const Vector2> vertices,
                               std::span<const int> indices) = 0;
};

} // namespace zuno
