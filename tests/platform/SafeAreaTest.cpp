#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FrameDrawList.h"
#include "platform/ui/RectTransform.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// A phone's screen with a notch and a home bar: the insets come from the backend.
class NotchedScreen : public PlatformBackend {
public:
    NotchedScreen(Vector2 size, ScreenInsets insets) : size(size), insets(insets) {}
    Vector2 ScreenSize() const override { return size; }
    ScreenInsets SafeInsets() const override { return insets; }

private:
    Vector2 size;
    ScreenInsets insets;
};

struct SafeAreaCase {
    const char* what;
    Vector2 screen;
    ScreenInsets insets;
    Rect safe; // what the layouts get: the screen less the insets (y up)
};

class SafeArea : public ::testing::TestWithParam<SafeAreaCase> {};

TEST_P(SafeArea, CanvasAndCameraKeepToTheScreenLessItsInsets) {
    const SafeAreaCase& c = GetParam();
    TestWorld world;
    NotchedScreen screen(c.screen, c.insets);
    world.engine().SetBackend(&screen);

    GameObject* canvasObject = CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = {390, 844};
    canvas->matchWidthOrHeight = 0;
    const Rect area = canvas->ScreenRect();
    EXPECT_NEAR(area.x, c.safe.x, 1e-3f) << c.what;
    EXPECT_NEAR(area.y, c.safe.y, 1e-3f) << c.what;
    EXPECT_NEAR(area.width, c.safe.width, 1e-3f) << c.what;
    EXPECT_NEAR(area.height, c.safe.height, 1e-3f) << c.what;
    EXPECT_NEAR(canvas->ScaleFactor(), c.safe.width / 390, 1e-4f) << c.what;

    // A control in the top-right corner sits inside the safe area, not under the notch.
    GameObject* buttonObject = CreateGameObject("Corner", &canvasObject->transform());
    auto* corner = buttonObject->AddComponent<RectTransform>();
    corner->Place({1, 1}, {1, 1}, {0, 0}, {100, 40});
    const Rect placed = corner->ScreenRect();
    EXPECT_NEAR(placed.x + placed.width, c.safe.x + c.safe.width, 1e-3f) << c.what;
    EXPECT_NEAR(placed.y + placed.height, c.safe.y + c.safe.height, 1e-3f) << c.what;

    // The camera's centre is drawn in the middle of the safe area, its fit made to that area,
    // and the pointer picks what is drawn under it.
    Camera& camera = world.MainCamera();
    const CameraProjection view = camera.Projection();
    const Vector3 centre = view.WorldToScreen(camera.transform().Position());
    EXPECT_NEAR(centre.x, c.safe.x + c.safe.width / 2, 1e-3f) << c.what;
    EXPECT_NEAR(centre.y, c.safe.y + c.safe.height / 2, 1e-3f) << c.what;
    const float aspect = c.safe.width / c.safe.height;
    const float halfHeight = aspect < camera.minVisibleAspect
                                 ? camera.orthographicSize * camera.minVisibleAspect / aspect
                                 : camera.orthographicSize;
    EXPECT_NEAR(view.pixelsPerUnit, c.safe.height / (2 * halfHeight), 1e-3f) << c.what;
    const Vector3 world3{1.5f, -2.25f, 0};
    const Vector3 back = view.ScreenToWorld(view.WorldToScreen(world3));
    EXPECT_NEAR(back.x, world3.x, 1e-4f) << c.what;
    EXPECT_NEAR(back.y, world3.y, 1e-4f) << c.what;
    EXPECT_NEAR(camera.Aspect(), aspect, 1e-5f) << c.what;
    world.engine().SetBackend(&world.backend);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SafeArea,
    ::testing::Values(SafeAreaCase{"no insets", {390, 844}, {}, {0, 0, 390, 844}},
                      SafeAreaCase{"notch above, home bar below", {1170, 2532}, {0, 141, 0, 102}, {0, 102, 1170, 2289}},
                      SafeAreaCase{"on its side", {2532, 1170}, {141, 0, 141, 63}, {141, 63, 2250, 1107}},
                      // Insets that would leave less than half the screen are taken as wrong.
                      SafeAreaCase{"insets past half the screen", {390, 844}, {0, 300, 0, 200}, {0, 0, 390, 844}}));

// A panel parked just beyond the canvas's right edge, waiting to slide in, and a button inside.
// With insets the strip beside the safe area is on screen: the panel must not show there.
TEST(SafeAreaDrawing, AnElementParkedBeyondTheSafeAreaIsNotDrawnInTheInsetStrip) {
    for (const bool notched : {false, true}) {
        TestWorld world;
        NotchedScreen screen({2532, 1170}, notched ? ScreenInsets{141, 0, 141, 63} : ScreenInsets{});
        world.engine().SetBackend(&screen);
        GameObject* canvasObject = CreateGameObject("Canvas");
        canvasObject->AddComponent<Canvas>()->referenceResolution = {844, 390};
        GameObject* parked = CreateGameObject("Parked", &canvasObject->transform());
        parked->AddComponent<RectTransform>()->Place({1, 0.5f}, {0, 0.5f}, {10, 0}, {200, 200});
        parked->AddComponent<Image>()->sprite = Sprite::Make("panel");
        GameObject* inside = CreateGameObject("Inside", &canvasObject->transform());
        inside->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
        inside->AddComponent<Image>()->sprite = Sprite::Make("button");
        world.Step();

        DrawList list;
        FrameDrawList::Build(world.scene(), screen.ScreenSize(), list);
        const std::size_t drawn = list.Commands().size();
        // Without insets the parked panel is off the screen either way, and drawing it is harmless.
        EXPECT_EQ(drawn, notched ? 1u : 2u) << (notched ? "notched" : "plain");
        // What the canvas draws is held inside its area, so nothing of it shows under the insets.
        for (const DrawCommand& c : list.Commands()) {
            EXPECT_EQ(c.clipped, notched);
            if (notched) {
                EXPECT_EQ(c.clip, (Rect{141, 63, 2250, 1107}));
            }
        }
        world.engine().SetBackend(&world.backend);
    }
}

} // namespace
} // namespace zuno
