#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Cursor.h"
#include "play/TileBlock.h"

namespace zuno {

// Turns the pointer into play: finds the block under the pointer, tells it when the pointer is
// over it and when it leaves, grabs it on a press and drops it on the release, and swaps the
// cursor images. Touch arrives as the primary pointer, so one path serves mouse and touch.
class HoverChecker : public Component {
public:
    // The layers of the blocks in the hand.
    LayerMask blockMask = 0;
    // The block being dragged.
    Ref<TileBlock> heldBlock;
    CursorRef defaultCursor;
    CursorRef handCursor;
    CursorRef grabCursor;
    Ref<Camera> cam;
    // The block under the pointer in the last frame.
    Ref<TileBlock> hoveredBlock;
    // Cursor hot spot in image pixels; half the default image from the first frame on.
    Vector2 hotSpot{32, 32};
    // Pick radius around the pointer, in world units.
    float radius = 0.75f;

    void Start() override;
    void Update() override;

private:
    void SetCursor(const CursorRef& image) const;

    std::vector<Collider2D*> hits; // reused by the pick query
};

} // namespace zuno
