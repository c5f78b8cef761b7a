#pragma once
#include "platform/core/PlatformBackend.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawList.h"

namespace zuno {

// The draw list of a whole frame: the world through the main camera (or the default view when
// there is none), sorted, then every canvas on top in canvas order. A backend builds this and
// hands it to its blitter.
class FrameDrawList {
public:
    static void Build(const Scene& scene, Vector2 screenPixels, DrawList& list);
};

// A backend that draws: each frame the engine hands over, it builds the frame's draw list at the
// screen size and gives the backend that list alone, never the scene behind it.
class DrawingBackend : public PlatformBackend {
public:
    void Present(Scene& scene) override;

    // The list the last frame drew, for tests and the screenshot.
    const DrawList& LastDrawList() const { return drawList; }

protected:
    // Whether this frame is drawn at all; a backend with nowhere to draw skips building the list.
    virtual bool Draws() const { return true; }
    virtual void Draw(const DrawList& list) = 0;

private:
    DrawList drawList; // kept between frames so its buffers are reused
};

} // namespace zuno
