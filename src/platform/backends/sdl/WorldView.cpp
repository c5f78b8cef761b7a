/*
 * Computes the scale and centre used to map world units to screen pixels. The camera overload
 * supplies defaults when there is no camera.
 */
#include "platform/backends/sdl/WorldView.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace zuno {

WorldView WorldView::For(Vector2 cameraCenter, float orthographicSize, Vector2 screenPixels, float minVisibleAspect) {
    WorldView view;
    view.screen = screenPixels;
    view.center = cameraCenter;
    const float halfHeight = orthographicSize > 0 ? orthographicSize : 5.0f;
    const float byHeight = screenPixels.y / (2 * halfHeight);
    const float aspect = minVisibleAspect > 0 ? minVisibleAspect : MinVisibleAspect;
    const float byWidth = screenPixels.x / (2 * halfHeight * aspect);
    // The smaller scale keeps both height and width in view: 720 × 1280 pixels at half-height 5
    // gives min(128, 40.5), so 40.5. The floor keeps the scale above zero for an empty screen,
    // since VisibleSize divides by it.
    view.pixelsPerUnit = std::max(std::min(byHeight, byWidth), 1e-3f);
    return view;
}

WorldView WorldView::For(const Camera* camera, Vector2 screenPixels) {
    if (!camera) return For(Vector2{0, 0}, 5.0f, screenPixels);
    // The same rule as Camera::VisibleHalfHeight, so what is drawn is where the pointer picks.
    return For(camera->transform().Position().xy(), camera->orthographicSize, screenPixels, camera->minVisibleAspect);
}

} // namespace zuno
