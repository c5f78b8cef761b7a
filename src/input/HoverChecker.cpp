/*
 * Each frame converts the pointer to a world position, settles a release, then compares the block
 * found there with the previous one to send hover and grab calls. A held block is tracked
 * separately from the hovered one, so dragging survives losing the hover.
 */
#include "input/HoverChecker.h"

#include "platform/core/Input.h"

namespace zuno {

void HoverChecker::Start() {
    // Returning early leaves `cam` unset, and Update does nothing without a camera.
    if (!RequireFields({{"defaultCursor", defaultCursor}, {"handCursor", handCursor}, {"grabCursor", grabCursor}}))
        return;
    hotSpot = defaultCursor->size * 0.5f;
    cam = Ref(Camera::Main());
}

// The release is handled before the pick, so a frame with a release and a press drops the held
// block before anything is grabbed.
void HoverChecker::Update() {
    Camera* camera = cam.Get();
    if (!camera) return;
    const Vector2 pointer = Input::PointerPosition();
    const Vector3 p = camera->ScreenToWorldPoint({pointer.x, pointer.y, 10});

    if (TileBlock* held = heldBlock.Get(); held && Input::PrimaryUp()) {
        SetCursor(defaultCursor);
        held->Drop();
        heldBlock.Reset();
    }

    Physics2D::OverlapCircleAll(p.xy(), radius, blockMask, hits);
    if (!hits.empty()) {
        TileBlock* old = hoveredBlock.Get();
        TileBlock* now = hits.front()->GetComponentInParent<TileBlock>();
        hoveredBlock = Ref(now);
        // Moving straight between blocks never reaches the empty-hit branch, so the old block is
        // told here. HoverIn, by contrast, repeats every frame.
        if (old && old != now) old->HoverOut();
        if (now) {
            now->HoverIn();
            SetCursor(handCursor);
            if (Input::PrimaryDown() && !Input::PressUsed()) {
                heldBlock = Ref(now);
                now->Grab();
                SetCursor(grabCursor);
            }
        }
    } else if (TileBlock* hovered = hoveredBlock.Get()) {
        // Keeps the grab image when the pointer outruns a dragged block.
        if (!heldBlock) SetCursor(defaultCursor);
        hovered->HoverOut();
        hoveredBlock.Reset();
    }
}

void HoverChecker::SetCursor(const CursorRef& image) const { Cursor::Set(image, hotSpot); }

} // namespace zuno
