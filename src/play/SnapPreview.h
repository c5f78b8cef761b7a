#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Renderers.h"

namespace zuno {

class Hand;

// While the player holds a block over the board, the cells it would snap to glow faintly under
// it: green when a release would place it, red when it would be sent back, with a small cross on
// each cell a placed tile already holds, so the two read apart without colour. Cells off the
// board show nothing. It draws no random numbers.
class SnapPreview : public Component {
public:
    Ref<Hand> hand;
    // One glow and one cross per letter tile a block can have, switched off while unused.
    std::vector<Ref<SpriteRenderer>> glows;
    std::vector<Ref<SpriteRenderer>> crosses;
    Color fits{0.2f, 0.85f, 0.35f, 0.32f};
    Color clashes{0.95f, 0.25f, 0.25f, 0.36f};
    Color cross{0.75f, 0.1f, 0.1f, 0.85f};

    void Start() override;
    void Update() override;

    // The glows shown in this frame, for whoever checks what the player sees.
    int Shown() const { return shown; }

private:
    void HideFrom(std::size_t first);
    int shown = 0;
};

} // namespace zuno
