/*
 * Builds one frame's draw list, the world first and then the canvases from the bottom up, and
 * passes it to the backend's Draw.
 */
#include "platform/ui/FrameDrawList.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace zuno {

void FrameDrawList::Build(const Scene& scene, Vector2 screenPixels, DrawList& list) {
    const Camera* camera = Camera::Main();
    // Reset comes first, since it gives the list the view and background that this frame's world
    // is added under.
    if (camera)
        list.Reset(camera->Projection(screenPixels), camera->background);
    else
        list.Reset(Camera::DefaultProjection(screenPixels), Camera::DefaultBackground);
    list.AddWorld(scene);
    int index = 0;
    for (const Canvas* canvas : Canvas::AllInDrawOrder()) canvas->AppendDraw(list, ++index);
}

void DrawingBackend::Present(Scene& scene) {
    if (!Draws()) return;
    FrameDrawList::Build(scene, ScreenSize(), drawList);
    Draw(drawList);
}

} // namespace zuno
