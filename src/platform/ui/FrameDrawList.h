#pragma once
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

} // namespace zuno
