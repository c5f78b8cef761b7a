/*
 * Plays one block by touch through the whole chain: finger events go into SDL's queue, the backend
 * turns them into pointer input as the engine steps, and the hand drags and drops the block. The
 * real main scene is loaded with a two-word list. The window and the main camera must exist before
 * a finger is sent, because the helper converts world points through them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "content/scenes/MainScene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "play/Board.h"
#include "play/Hand.h"
#include "play/Tile.h"
#include "play/TileBlock.h"
#include "sceneflow/SceneNames.h"
#include "testkit/TestWorld.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno {
namespace {

// A finger on the window, at a world point, as the window system reports it.
void Finger(Uint32 type, Vector3 world) {
    const Vector3 screen = Camera::Main()->WorldToScreenPoint(world);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 3;
    e.tfinger.x = screen.x / Screen::Width();
    // SDL reports a finger as fractions of the window with y down, while screen points have y up.
    // Screen y 180 of 720 becomes 1 - 0.25 = 0.75.
    e.tfinger.y = 1 - screen.y / Screen::Height();
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

TEST(SdlPlay, ATouchDragPlacesABlockLikeTheMouseDoes) {
    testkit::TestWorld world(5);
    const auto backend = testkit::OpenOffscreenSdl(1280, 720);
    ASSERT_TRUE(backend->Ok()) << backend->Error();
    world.engine().SetBackend(backend.get());

    MainSceneOptions scene;
    scene.wordList = TextAsset::FromString("cat\ndog\n");
    RegisterMainScene(world.engine().scenes(), scene);
    world.engine().scenes().LoadNow(SceneNames::Main);
    world.StepSeconds(0.5f); // the first block slides into the hand

    Hand* hand = FindPlayDriver(world.scene());
    ASSERT_TRUE(hand && hand->Current());
    TileBlock* block = hand->Current();
    const Vector3 grab = block->tiles.front()->transform().Position();

    // Aim the block's origin at the cell in column 4, row 4.
    const Vector3 target = Board::CellCentre(hand->gridFirst->Position(), {4, 4});
    // The finger holds the block away from its origin, so it must stop short of the target by that
    // offset.
    const Vector3 drop = target - block->GrabOffset();
    Finger(SDL_FINGERDOWN, grab);
    world.Step();
    EXPECT_TRUE(block->IsHeld());
    for (int i = 1; i <= 5; ++i) {
        // At i = 5 the factor is 1, so the last move ends exactly on the drop point.
        Finger(SDL_FINGERMOTION, grab + (drop - grab) * (i / 5.0f));
        world.Step();
    }
    Finger(SDL_FINGERUP, drop);
    world.StepSeconds(0.3f);

    EXPECT_FALSE(block->IsHeld());
    const Vector3 placed = block->transform().Position();
    EXPECT_NEAR(placed.x, target.x, 1e-3);
    EXPECT_NEAR(placed.y, target.y, 1e-3);
    for (const Ref<Tile>& t : block->tiles) EXPECT_EQ(t->gameObject().layer, PlayLayers::Placed);
}

} // namespace
} // namespace zuno
