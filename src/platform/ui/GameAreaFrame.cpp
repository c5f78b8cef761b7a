/*
 * Fits a RectTransform to the centred game area every frame, so it follows changes in screen size.
 */
#include "platform/ui/GameAreaFrame.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace zuno {

Rect GameAreaFrame::Of(Vector2 size, float maxAspect) {
    // At 2560x1080 and 16:9 the width is 1920 and x is 320, which Apply turns into anchors 0.125
    // and 0.875.
    const float width = std::min(size.x, size.y * maxAspect);
    return {(size.x - width) / 2, 0, width, size.y};
}

void GameAreaFrame::Apply() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 size = Engine::Require().ScreenSize();
    if (size.x <= 0) return;
    const Rect area = Of(size, maxAspect);
    rect->anchorMin = {area.x / size.x, 0};
    rect->anchorMax = {(area.x + area.width) / size.x, 1};
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = {0, 0};
}

} // namespace zuno
