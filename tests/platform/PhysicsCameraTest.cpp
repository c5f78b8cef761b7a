/*
 * Tests circle queries against 2D colliders and the camera's conversions between screen, viewport
 * and world. The physics tests place colliders and query at once, without stepping the world, so
 * each change to an object must show in the very next query. Hits and misses are chosen close to
 * the shapes' edges, where an error in size, turn or position changes the answer. The camera test
 * converts points back and forth for a wide and a narrower screen.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// Builds an object with one box centred on the given point. The collider is returned because the
// queries report colliders, so tests can compare pointers directly.
BoxCollider2D* Box(const char* name, Vector2 at, int layer, Vector2 size = {1, 1}) {
    GameObject* go = CreateGameObject(name);
    go->layer = layer;
    go->transform().SetPosition(Vector3(at));
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
}

TEST(Physics2D, CircleQueriesHonourLayersActivityAndCreationOrder) {
    TestWorld world;
    auto* cell = Box("cell", {0.5f, 0}, 3, {0.2f, 0.2f});
    auto* tileA = Box("tileA", {0.5f, 0}, 7);
    auto* tileB = Box("tileB", {0.5f, 0}, 7);
    const LayerMask placed = LayerBit(7);

    // Both tiles overlap the circle equally, and the one created first is returned.
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0}, 0.1f, placed), tileA);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0}, 0.1f, placed), (std::vector<Collider2D*>{tileA, tileB}));
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0}, 0.1f, LayerBit(3)), cell);
    // A cell collider reaching 0.1 from its centre is missed from the neighbouring lattice point.
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 0.1f, LayerBit(3)), nullptr);
    // The cell's top edge is at y = 0.1, a gap of 0.85 that a radius of 0.4 cannot close.
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0.95f}, 0.4f, LayerBit(3)), nullptr);
    // Here the gap is 0.5 - 0.1 = 0.4, just the radius, and the cell is still found.
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0.5f}, 0.4f, LayerBit(3)), cell);

    tileA->gameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0}, 0.1f, placed), tileB);
    tileB->enabled = false;
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0}, 0.1f, placed), nullptr);
    // Switched on again first, so that the next miss comes from the destruction and not from the
    // disabled flag.
    tileB->enabled = true;
    Destroy(&tileB->gameObject());
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0}, 0.1f, placed), nullptr);
    // Changing an object's layer moves it between masks.
    cell->gameObject().layer = 7;
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0}, 0.1f, placed), cell);
}

TEST(Physics2D, ShapesFollowTheirTransformsAtQueryTime) {
    TestWorld world;
    GameObject* block = CreateGameObject("block");
    auto* tile = Box("tile", {0, 0}, 7, {0.2f, 1.8f});
    tile->transform().SetParent(&block->transform());
    tile->transform().SetLocalPosition({2, 0, 0});
    // The parent moves after the child was placed. Turning the child's offset (2, 0) by 90 degrees
    // gives (0, 2), and adding (1, 1) gives (1, 3).
    block->transform().SetPosition({1, 1, 0});
    block->transform().RotateZ(90);
    // The tile now stands at (1, 3) and its long side lies along x.
    EXPECT_EQ(Physics2D::OverlapCircle({1, 3}, 0.05f, LayerBit(7)), tile);
    EXPECT_EQ(Physics2D::OverlapCircle({1.8f, 3}, 0.05f, LayerBit(7)), tile);
    // The turned tile spans y from 2.9 to 3.1. Had the turn been ignored, it would reach up to 3.9
    // and be hit here.
    EXPECT_EQ(Physics2D::OverlapCircle({1, 3.6f}, 0.05f, LayerBit(7)), nullptr);

    GameObject* round = CreateGameObject("round");
    round->transform().SetPosition({-5, 0, 0});
    round->AddComponent<CircleCollider2D>()->radius = 0.5f;
    // Two circles meet when their centres are no further apart than 0.5 + 0.45 = 0.95. The
    // distance here is 0.9, and 1.0 in the next query.
    EXPECT_NE(Physics2D::OverlapCircle({-5.9f, 0}, 0.45f, LayerBit(0)), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({-6.0f, 0}, 0.45f, LayerBit(0)), nullptr);

    GameObject* tri = CreateGameObject("tri");
    tri->transform().SetPosition({10, 0, 0});
    tri->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {0, 2}};
    EXPECT_NE(Physics2D::OverlapCircle({10.5f, 0.5f}, 0.01f, LayerBit(0)), nullptr);
    // This point lies inside the triangle's bounding box but about 0.71 away from its slanted
    // side. A radius of 0.1 misses it and 0.8 reaches it, so the real outline is tested.
    EXPECT_EQ(Physics2D::OverlapCircle({11.5f, 1.5f}, 0.1f, LayerBit(0)), nullptr);
    EXPECT_NE(Physics2D::OverlapCircle({11.5f, 1.5f}, 0.8f, LayerBit(0)), nullptr);
}

TEST(Camera, ConvertsBetweenScreenViewportAndWorld) {
    TestWorld world(1, {1600, 900});
    Camera& cam = world.MainCamera();
    EXPECT_EQ(Camera::Main(), &cam);
    // The third value is the distance from the camera, and a depth of 10 lands on the plane z = 0.
    const Vector3 centre = cam.ScreenToWorldPoint({800, 450, 10});
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    EXPECT_NEAR(centre.z, 0, 1e-5);
    const Vector3 topRight = cam.ScreenToWorldPoint({1600, 900, 10});
    EXPECT_NEAR(topRight.y, 5, 1e-5);
    // The view reaches 5 units up from the centre, and 16:9 makes that about 8.89 units to the
    // side.
    EXPECT_NEAR(topRight.x, 5 * 16.0f / 9.0f, 1e-4);
    const Vector3 v = cam.WorldToViewportPoint({0, 5, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-6);
    EXPECT_NEAR(v.y, 1.0f, 1e-6);
    // The viewport point keeps its depth, so it can be passed straight back to the inverse
    // conversion.
    EXPECT_NEAR(v.z, 10.0f, 1e-6);
    const Vector3 back = cam.ViewportToWorldPoint(v);
    EXPECT_NEAR(back.y, 5, 1e-5);
    // A 4:3 screen shows more height rather than cropping the sides of the play area.
    world.backend.size = {1200, 900};
    EXPECT_NEAR(cam.HalfWidth(), 5 * 16.0f / 9.0f, 1e-4);
    // The half width stays at about 8.89, so the half height grows to 8.89 / (4/3), about 6.67.
    EXPECT_NEAR(cam.ScreenToWorldPoint({1200, 900, 10}).y, 5 * (16.0f / 9.0f) / (4.0f / 3.0f), 1e-4);
    const Vector3 screen = cam.WorldToScreenPoint({-2, 1, 0});
    const Vector3 world2 = cam.ScreenToWorldPoint({screen.x, screen.y, 10});
    EXPECT_NEAR(world2.x, -2, 1e-4);
    EXPECT_NEAR(world2.y, 1, 1e-4);
}

} // namespace
} // namespace zuno
