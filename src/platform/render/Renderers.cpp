#include "platform/render/Renderers.h"

#include <algorithm>

namespace zuno {

Rect SpriteRenderer::Bounds() const {
    if (!sprite) return {};
    const Transform& t = transform();
    const Vector2 lo{-sprite->pivot.x * sprite->size.x, -sprite->pivot.y * sprite->size.y};
    const Vector2 hi{lo.x + sprite->size.x, lo.y + sprite->size.y};
    const Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vector2 c : corners) {
        const Vector2 w = t.TransformPoint(Vector3(c)).xy();
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

} // namespace zuno
