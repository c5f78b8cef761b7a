/*
 * Picks the wide or tall placement from the current screen shape and writes it to the rectangles,
 * after scaling the frame to fit. It recomputes everything from the screen size, so repeated calls
 * do not accumulate.
 */
#include "content/scenes/AdaptiveLayout.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace zuno {

// A square screen counts as wide.
bool AdaptiveLayout::ScreenIsTall() { return Screen::Height() > Screen::Width(); }

void AdaptiveLayout::Add(RectTransform* rect, Placement wide, Placement tall) {
    entries.push_back({Ref(rect), wide, tall});
    Apply();
}

void AdaptiveLayout::Apply() {
    const bool tall = ScreenIsTall();
    if (RectTransform* area = frame.Get())
        if (const Canvas* canvas = area->RootCanvas()) {
            const float units = canvas->ScaleFactor();
            const Vector2 need = tall ? tallArea : wideArea;
            // Pixels divided by the scale factor give canvas units: 915 by 660 units on a wide
            // screen give min(1, 0.75, 1) = 0.75.
            const float fit = std::min({1.0f, Screen::Width() / units / need.x, Screen::Height() / units / need.y});
            area->transform().SetLocalScale({fit, fit, 1});
        }
    for (const Entry& entry : entries)
        if (RectTransform* rect = entry.rect.Get()) {
            const Placement& p = tall ? entry.tall : entry.wide;
            rect->anchoredPosition = p.position;
            rect->sizeDelta = p.size;
        }
}

} // namespace zuno
