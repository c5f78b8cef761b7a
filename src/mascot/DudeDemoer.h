#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace zuno {

class Dude;

// Makes a mascot pop up from the bottom edge and go away again at random times and places, as
// a demonstration, never where it would cover one of the controls it is told to keep clear of.
class DudeDemoer : public Component {
public:
    Ref<Dude> dude;
    // Range of the horizontal distance from the centre at which the mascot pops up.
    float min = 2;
    float max = 6;
    // The world rectangles the mascot must leave uncovered (a menu's buttons), asked again at
    // every pop-up so that they follow the layout; unset means none.
    std::function<std::vector<Rect>()> keepClear;
    // The box the mascot fills above the bottom edge while it pops up, overshoot and the hand
    // beside the body included.
    Vector2 reach{3.4f, 3};

    void Start() override;
    // The pop-up places left by `keepClear`: stretches of the horizontal position, as (from, to).
    std::vector<Vector2> FreeSpans() const;

private:
    void ShowDude();
    void HideDude();
};

} // namespace zuno
