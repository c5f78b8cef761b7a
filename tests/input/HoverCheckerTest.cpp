/*
 * Moves and presses a simulated pointer over two blocks and checks what the picker hovers, holds
 * and shows as its cursor. Input is queued on the world and takes effect at the next Step, so
 * several events placed before one Step fall in the same frame. Hovering is read from a block's
 * outline colour, holding from both the picker and the block.
 */
#include <gtest/gtest.h>

#include "content/scenes/Blocks.h"
#include "input/HoverChecker.h"
#include "platform/render/Cursor.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {
namespace {

// A camera, the picker and two single-tile blocks three units apart.
struct PickWorld {
    TestWorld world;
    HoverChecker* picker = nullptr;
    TileBlock* a = nullptr;
    TileBlock* b = nullptr;

    PickWorld() {
        world.MainCamera();
        picker = CreateGameObject("Pointer")->AddComponent<HoverChecker>();
        // Only colliders on the Hand layer can be picked.
        picker->blockMask = LayerBit(PlayLayers::Hand);
        // The size matters: the hot spot is expected at the image's centre, 48 / 2 = 24 and 40 / 2
        // = 20.
        picker->defaultCursor = CursorImage::Make("cursor", {48, 40});
        picker->handCursor = CursorImage::Make("cursor_hand");
        picker->grabCursor = CursorImage::Make("cursor_grab");
        const Prefab<TileBlock> shape = MakeBlockTemplate({{0, 0}}, {0});
        a = Instantiate(shape, {0, 0, 0});
        b = Instantiate(shape, {3, 0, 0});
    }
    // White while hovered, clear otherwise. Reading the first tile is enough because these blocks
    // have just one.
    static Color Outline(const TileBlock* block) { return block->tiles.front()->focus->color; }
    // Gives an empty name when no cursor is set, so a comparison fails instead of following a null
    // pointer.
    static std::string CursorName() { return Cursor::Current() ? Cursor::Current()->name : ""; }
};

TEST(HoverChecker, MovingFromOneBlockToAnotherHoversOutAndInWithinOneFrame) {
    PickWorld w;
    w.world.PointerToWorld({0, 0});
    w.world.Step();
    EXPECT_EQ(PickWorld::Outline(w.a), Color::White());
    EXPECT_EQ(w.picker->hotSpot, (Vector2{24, 20}));
    w.world.PointerToWorld({3, 0});
    // A single frame must both clear the old outline and light the new one, with no frame in which
    // neither or both are lit.
    w.world.Step();
    EXPECT_EQ(PickWorld::Outline(w.a), Color::Clear());
    EXPECT_EQ(PickWorld::Outline(w.b), Color::White());
    EXPECT_EQ(w.picker->hoveredBlock.Get(), w.b);
    w.world.PointerToWorld({-5, -3});
    w.world.Step();
    EXPECT_EQ(PickWorld::Outline(w.b), Color::Clear());
    EXPECT_FALSE(w.picker->hoveredBlock);
    EXPECT_EQ(PickWorld::CursorName(), "cursor");
}

TEST(HoverChecker, AReleaseIsHandledBeforeAPressInTheSameFrame) {
    PickWorld w;
    w.world.PointerToWorld({0, 0});
    w.world.Step();
    w.world.Press();
    w.world.Step();
    ASSERT_EQ(w.picker->heldBlock.Get(), w.a);
    EXPECT_TRUE(w.a->IsHeld());
    // Release and press again over the other block before the next frame.
    w.world.PointerToWorld({3, 0});
    // Both events wait for the same Step. Taken in the opposite order, the release would end the
    // new hold and b would not be left held.
    w.world.Release();
    w.world.Press();
    w.world.Step();
    EXPECT_FALSE(w.a->IsHeld());
    EXPECT_EQ(w.picker->heldBlock.Get(), w.b);
    EXPECT_TRUE(w.b->IsHeld());
}

TEST(HoverChecker, OnlyAPressNearABlockGrabsAndTheCursorFollowsTheDrag) {
    PickWorld w;
    // Two units above the first block is out of the pointer's reach, so this press finds nothing
    // to grab.
    w.world.PointerToWorld({0, 2});
    w.world.Press();
    w.world.Step();
    EXPECT_FALSE(w.picker->heldBlock);
    w.world.Release();
    // A release with nothing held changes nothing.
    w.world.Step();
    EXPECT_FALSE(w.picker->heldBlock);

    w.world.PointerToWorld({0.6f, 0.6f}); // 0.75 from the pointer reaches the tile's collider
    w.world.Step();
    EXPECT_EQ(PickWorld::CursorName(), "cursor_hand");
    w.world.Press();
    w.world.Step();
    EXPECT_EQ(PickWorld::CursorName(), "cursor_grab");
    w.world.Step();
    EXPECT_EQ(PickWorld::CursorName(), "cursor_hand"); // the grab image lasts one frame
    // Far from both blocks: the release that follows must let go of the held block even with
    // nothing under the pointer.
    w.world.PointerToWorld({-4, -2});
    w.world.Step();
    w.world.Release();
    w.world.Step();
    EXPECT_FALSE(w.picker->heldBlock);
    EXPECT_FALSE(w.a->IsHeld());
}

} // namespace
} // namespace zuno::testkit
