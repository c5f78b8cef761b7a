#include <cmath>

#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace zuno {

namespace {
ScreenLayout LayoutOf(const RectTransform& rect) {
    ScreenLayout layout;
    layout.rect = rect.ScreenRect();
    layout.pivotPoint = rect.ScreenPivot();
    layout.pivot = rect.pivot;
    layout.pixelScale = rect.PixelScale();
    layout.degrees = rect.transform().Rotation().ZDegrees();
    return layout;
}

// Whether a rectangle lies wholly beyond `area`, not even touching it.
bool Beyond(const Rect& r, const Rect& area) {
    return r.x + r.width < area.x || r.y + r.height < area.y || r.x > area.x + area.width || r.y > area.y + area.height;
}
} // namespace

void Canvas::AppendDraw(DrawList& list, int index) const {
    long rank = 0;
    // With safe-area insets the canvas's area is smaller than the screen: an element parked just
    // beyond it (a panel waiting to slide in) would show in the inset strip, so the canvas draws
    // only inside its area, and an element wholly beyond it not at all.
    const Rect area = ScreenRect();
    const bool inset = area.x > 0 || area.y > 0 || area.width < Screen::Width() || area.height < Screen::Height();
    if (inset) list.SetClip(&area);
    for (const RectTransform* rect : ElementsInDrawOrder()) {
        bool laidOut = false;
        ScreenLayout layout;
        for (const auto& part : rect->gameObject().Components()) {
            const Component* c = part.get();
            ++rank;
            if (!c->IsAlive() || !c->enabled) continue;
            const Renderer* renderer = list.AsRenderer(*c);
            if (!renderer) continue;
            if (!laidOut) {
                layout = LayoutOf(*rect);
                laidOut = true;
            }
            if (inset && Beyond(layout.rect, area)) continue;
            DrawOrder order;
            order.canvas = index;
            order.rank = rank;
            order.groupRank = rank;
            list.SetOrder(order);
            list.SetSource(renderer);
            renderer->AppendScreenDraw(list, layout);
        }
    }
    if (inset) list.SetClip(nullptr);
}

} // namespace zuno
