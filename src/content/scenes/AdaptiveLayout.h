#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace zuno {

class RectTransform;

// Lays the controls of a menu out one way on a wide screen and another on a tall one: every
// frame each rectangle takes the offset and size of the shape the screen has now, so a window
// that is resized or a phone that is turned re-lays the menu at once. The placements are made
// for a design area of `wideArea` or `tallArea` canvas units; when the screen holds less, the
// `frame` the rectangles sit in is scaled down to fit (never up).
class AdaptiveLayout : public Component {
public:
    struct Placement {
        Vector2 position;
        Vector2 size;
    };
    struct Entry {
        Ref<RectTransform> rect;
        Placement wide;
        Placement tall;
    };
    std::vector<Entry> entries;
    Ref<RectTransform> frame;
    Vector2 wideArea{1220, 660};
    Vector2 tallArea{650, 1000};

    // Places `rect` now (for the wide shape) and on every frame after.
    void Add(RectTransform* rect, Placement wide, Placement tall);
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    static bool ScreenIsTall();

private:
    void Apply();
};

} // namespace zuno
