#include "content/scenes/AdaptiveLayout.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace zuno {

bool AdaptiveLayout::ScreenIsTall() { return Screen::Height() > Screen::Width(); }

void AdaptiveLayout::Add(RectTransform* rect, Placement wide, Placement tall) {
    entries.push_back({Ref(rect), wide, tall});
    Apply();
}

void AdaptiveLayout::Apply() {
    const bool tall = ScreenIsTall();
    for (const Entry& entry : entries)
        if (RectTransform* rect = entry.rect.Get()) {
            const Placement& p = tall ? entry.tall : entry.wide;
            rect->anchoredPosition = p.position;
            rect->sizeDelta = p.size;
        }
}

} // namespace zuno
