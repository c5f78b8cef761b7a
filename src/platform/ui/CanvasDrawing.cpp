#include <cmath>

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
} // namespace

void Canvas::AppendDraw(DrawList& list, int index) const {
    long rank = 0;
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
            DrawOrder order;
            order.canvas = index;
            order.rank = rank;
            order.groupRank = rank;
            list.SetOrder(order);
            list.SetSource(renderer);
            renderer->AppendScreenDraw(list, layout);
        }
    }
}

} // namespace zuno
