#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/backends/headless/RecordingBlitter.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using Names = std::vector<std::string>;

// A headless world whose frames are drawn into a recording blitter, seen by a main camera at
// (0, 0, -10) of half-height 5.
class DrawListTest : public ::testing::Test {
protected:
    DrawListTest() {
        world.backend.blitter = &recorder;
        camera = &world.MainCamera();
    }

    SpriteRenderer* AddSprite(const std::string& name, int layer, int order, Transform* parent = nullptr,
                              Vector3 at = {}) {
        GameObject* go = CreateGameObject(name, parent);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Make(name);
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    }
    SortingGroup* AddGroup(int order) {
        auto* group = CreateGameObject("group")->AddComponent<SortingGroup>();
        group->sortingOrder = order;
        return group;
    }
    // A canvas covering the screen, and pictures and texts laid out in it.
    Canvas* AddCanvas(int order) {
        GameObject* go = CreateGameObject("canvas");
        auto* canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = order;
        go->AddComponent<RectTransform>()->Stretch();
        return canvas;
    }
    GameObject* AddElement(Transform& parent) {
        GameObject* go = CreateGameObject("element", &parent);
        go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
        return go;
    }
    Image* AddImage(const std::string& name, Transform& parent) {
        auto* image = AddElement(parent)->AddComponent<Image>();
        image->sprite = Sprite::Make(name);
        return image;
    }
    TextRenderer* AddText(const std::string& text, Transform& parent) {
        auto* label = AddElement(parent)->AddComponent<TextRenderer>();
        label->text = text;
        label->fontSize = 20;
        return label;
    }

    Names Drawn() {
        world.Step();
        return recorder.Names();
    }

    RecordingBlitter recorder; // outlives the world that draws into it
    testkit::TestWorld world;
    Camera* camera = nullptr;
};

TEST_F(DrawListTest, WorldSortsByLayerThenOrderThenCreation) {
    AddSprite("a", 0, 5);
    AddSprite("b", 0, 1);
    AddSprite("c", -1, 9);
    AddSprite("d", 1, -3);
    AddSprite("e", 0, 1);
    EXPECT_EQ(Drawn(), (Names{"c", "b", "e", "a", "d"}));
}

TEST_F(DrawListTest, ASortingGroupDrawsItsPartsTogetherAtTheGroupsPlace) {
    // Inside a group the parts' own orders sort them, but never past something outside it.
    SortingGroup* low = AddGroup(0);
    AddSprite("low part on top", 0, 3, &low->transform());
    AddSprite("low part below", 0, 1, &low->transform());
    AddSprite("loose", 0, 0);
    SortingGroup* later = AddGroup(0);
    AddSprite("later part", 0, -5, &later->transform());
    // A group's order lifts every part: a part of own order -100 in a group of order 10 covers
    // a loose sprite of order 9.
    SortingGroup* high = AddGroup(10);
    AddSprite("high part", 0, -100, &high->transform());
    AddSprite("nine", 0, 9);
    // A switched-off group groups nothing: its part sorts by its own order.
    SortingGroup* off = AddGroup(-50);
    off->enabled = false;
    AddSprite("part of an off group", 0, 20, &off->transform());

    EXPECT_EQ(Drawn(), (Names{"low part below", "low part on top", "loose", "later part", "nine", "high part",
                              "part of an off group"}));
    const auto& frame = recorder.Frame();
    EXPECT_EQ(frame[0].sort.group, low);
    EXPECT_EQ(frame[1].sort.group, low);
    EXPECT_EQ(frame[2].sort.group, nullptr);
    EXPECT_EQ(frame[6].sort.group, nullptr);
    for (std::size_t i = 1; i < frame.size(); ++i) EXPECT_FALSE(frame[i].sort < frame[i - 1].sort) << i;
}

TEST_F(DrawListTest, CanvasesDrawOverTheWorldInCanvasOrderAndHierarchyOrder) {
    AddSprite("world", 5, 1000);
    Canvas* top = AddCanvas(5);
    Image* panel = AddImage("panel", top->transform());
    TextRenderer* caption = AddText("caption", panel->transform());
    caption->sortingOrder = -100; // sorting fields mean nothing under a canvas
    AddImage("button", top->transform());
    Canvas* bottom = AddCanvas(1);
    AddImage("backdrop", bottom->transform());

    EXPECT_EQ(Drawn(), (Names{"world", "backdrop", "panel", "caption", "button"}));
    const auto& frame = recorder.Frame();
    EXPECT_EQ(frame[0].sort.canvas, 0);
    EXPECT_EQ(frame[1].sort.canvas, 1);
    EXPECT_EQ(frame[4].sort.canvas, 2);
    EXPECT_EQ(frame[3].kind, DrawKind::Text);

    // A switched-off canvas hides its elements, and they do not fall back into the world.
    top->enabled = false;
    EXPECT_EQ(Drawn(), (Names{"world", "backdrop"}));
}

TEST_F(DrawListTest, CommandsCarryPlacementAndMaterialInScreenPixels) {
    SpriteRenderer* sprite = AddSprite("tile", 0, 0, nullptr, {2, 1, 0});
    sprite->sprite = Sprite::Make("tile", {2, 1}, {0, 0.5f});
    sprite->color = Color{1, 0.5f, 0, 0.8f};
    sprite->transform().SetRotation(Quaternion::AngleZ(30));
    sprite->transform().SetLocalScale({-1, 1, 1});
    GameObject* label = CreateGameObject("label");
    label->transform().SetPosition({-3, 2, 0});
    auto* text = label->AddComponent<TextRenderer>();
    text->text = "WORD";
    text->fontSize = 0.5f;
    text->sortingOrder = 1;
    Canvas* canvas = AddCanvas(0);
    GameObject* rawObject = AddElement(canvas->transform());
    auto* raw = rawObject->AddComponent<RawImage>();
    raw->texture = Sprite::Make("flags");
    raw->uvRect = {0.25f, 0.5f, 0.25f, 0.5f};

    world.Step();
    const auto& frame = recorder.Frame();
    ASSERT_EQ(frame.size(), 3u);
    // 1280 × 720 shows 10 units of height: 72 pixels per unit.
    const auto& picture = frame[0];
    EXPECT_EQ(picture.name, "tile");
    const Vector3 at = camera->WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(picture.position.x, at.x, 1e-3);
    EXPECT_NEAR(picture.position.y, at.y, 1e-3);
    EXPECT_NEAR(picture.size.x, 144, 1e-3);
    EXPECT_NEAR(picture.size.y, 72, 1e-3);
    EXPECT_NEAR(picture.degrees, 30, 1e-3);
    EXPECT_EQ(picture.color, (Color{1, 0.5f, 0, 0.8f}));
    EXPECT_EQ(picture.fit, PictureFit::Snapped);
    const DrawCommand& command = world.backend.LastDrawList().Commands()[0];
    EXPECT_TRUE(command.flipX);
    EXPECT_FALSE(command.flipY);
    EXPECT_EQ(command.pivot, (Vector2{0, 0.5f}));

    const DrawCommand& words = world.backend.LastDrawList().Commands()[1];
    EXPECT_EQ(words.kind, DrawKind::Text);
    EXPECT_EQ(words.text, "WORD");
    EXPECT_NEAR(words.style.lineHeight, 36, 1e-3);
    EXPECT_NEAR(words.position.x, 640 - 3 * 72, 1e-3);
    EXPECT_NEAR(words.position.y, 360 + 2 * 72, 1e-3);

    // The raw image sits at the screen's centre with its UV rectangle; a canvas unit is a pixel
    // at the reference resolution.
    EXPECT_EQ(frame[2].name, "flags");
    EXPECT_EQ(frame[2].uvRect, (Rect{0.25f, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(frame[2].fit, PictureFit::Exact);
    EXPECT_NEAR(frame[2].position.x, 640, 1e-3);
    EXPECT_NEAR(frame[2].position.y, 360, 1e-3);
    EXPECT_NEAR(frame[2].size.x, 100, 1e-3);
    EXPECT_NEAR(frame[2].size.y, 40, 1e-3);
}

TEST_F(DrawListTest, DrawingAndPickingShareTheCameraProjectionAtEveryAspect) {
    struct Case {
        Vector2 screen;
        float minVisibleAspect;
        float pixelsPerUnit;
    } cases[] = {
        {{1280, 720}, 16.0f / 9.0f, 72},
        {{1680, 720}, 16.0f / 9.0f, 72}, // wider shows more at the sides
        {{1024, 768}, 16.0f / 9.0f, 57.6f},
        {{1280, 720}, 2.0f, 64}, // a wider minimum shows more height on a 16:9 screen
        {{720, 720}, 2.0f, 36},
    };
    const Vector3 spot{3, -2, 0};
    AddSprite("unit", 0, 0, nullptr, spot);
    for (const Case& c : cases) {
        world.backend.size = c.screen;
        camera->minVisibleAspect = c.minVisibleAspect;
        world.Step();
        const std::string label = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " min " +
                                  std::to_string(c.minVisibleAspect);
        ASSERT_EQ(recorder.Frame().size(), 1u) << label;
        const auto& drawn = recorder.Frame()[0];
        EXPECT_NEAR(drawn.size.x, c.pixelsPerUnit, 1e-3) << label;
        // The pointer at the drawn spot picks the spot.
        const Vector3 picked = camera->ScreenToWorldPoint({drawn.position.x, drawn.position.y, 10});
        EXPECT_NEAR(picked.x, spot.x, 1e-4) << label;
        EXPECT_NEAR(picked.y, spot.y, 1e-4) << label;
        const Vector2 visible = camera->Projection().VisibleSize();
        EXPECT_GE(visible.x, 10 * c.minVisibleAspect - 1e-3f) << label;
        EXPECT_GE(visible.y, 10 - 1e-3f) << label;
    }
}

TEST_F(DrawListTest, OnlyLiveVisibleRenderersOnScreenDraw) {
    AddSprite("shown", 0, 0);
    AddSprite("disabled", 0, 0)->enabled = false;
    AddSprite("inactive", 0, 0)->gameObject().SetActive(false);
    AddSprite("transparent", 0, 0)->color = Color::Clear();
    AddSprite("no art", 0, 0)->sprite = nullptr;
    AddSprite("far off screen", 0, 0, nullptr, {40, 0, 0});
    AddSprite("scaled to nothing", 0, 0)->transform().SetLocalScale({0.001f, 1, 1});
    Destroy(AddSprite("destroyed", 0, 0));
    GameObject* parent = CreateGameObject("parent");
    AddSprite("under an inactive parent", 0, 0, &parent->transform());
    parent->SetActive(false);
    EXPECT_EQ(Drawn(), (Names{"shown"}));
}

TEST_F(DrawListTest, LinesAndMeshesBecomeTrianglesOnScreen) {
    // Segments one unit long and half a unit wide, with square caps: each becomes a 1.5 × 0.5
    // unit quad around its segment, whatever its direction.
    const Vector2 ends[] = {{1, 0}, {1, 1}, {-1, 2}};
    for (Vector2 end : ends) {
        auto* line = CreateGameObject("line")->AddComponent<LineRenderer>();
        const Vector2 unit = end / end.Length();
        line->SetPositions({{0, 0, 0}, Vector3(unit)});
        line->width = 0.5f;
    }
    auto* mesh = CreateGameObject("mesh")->AddComponent<MeshRenderer>();
    mesh->transform().SetPosition({-2, 0, 0});
    mesh->mesh = std::make_shared<Mesh>(Mesh{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}});
    mesh->sortingOrder = 1;
    auto* broken = CreateGameObject("broken mesh")->AddComponent<MeshRenderer>();
    broken->mesh = std::make_shared<Mesh>(Mesh{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}});

    world.Step();
    const auto& frame = recorder.Frame();
    ASSERT_EQ(frame.size(), 4u); // an index out of range draws the mesh not at all
    const Vector2 start{640, 360};
    for (int i = 0; i < 3; ++i) {
        const Vector2 along = ends[i] / ends[i].Length();
        const Vector2 across{-along.y, along.x};
        ASSERT_EQ(frame[i].vertices.size(), 4u) << i;
        float first = 1e9f, last = -1e9f;
        for (Vector2 v : frame[i].vertices) {
            const Vector2 d = (v - start) / 72;
            EXPECT_NEAR(std::fabs(d.x * across.x + d.y * across.y), 0.25f, 1e-4) << i;
            first = std::min(first, d.x * along.x + d.y * along.y);
            last = std::max(last, d.x * along.x + d.y * along.y);
        }
        EXPECT_NEAR(first, -0.25f, 1e-4) << i;
        EXPECT_NEAR(last, 1.25f, 1e-4) << i;
    }
    const std::vector<Vector2> triangle{{640 - 144, 360}, {640 - 72, 360}, {640 - 144, 360 + 72}};
    ASSERT_EQ(frame[3].vertices.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(frame[3].vertices[i].x, triangle[i].x, 1e-3);
        EXPECT_NEAR(frame[3].vertices[i].y, triangle[i].y, 1e-3);
    }
}

TEST_F(DrawListTest, EachParticleIsOnePictureAndOneThatFailsCostsOnlyItself) {
    auto* system = CreateGameObject("sparks")->AddComponent<ParticleSystem>();
    system->duration = 1;
    system->bursts = {{0, 4}};
    system->startLifetime = 5;
    system->startSpeed = 0;
    system->radius = 2; // scattered, so the pictures tell which particle they are
    AddSprite("after the sparks", 0, 1);
    world.Step();
    system->Play();
    // The first particle's texture cannot be made; the others and what follows still draw.
    int offered = 0;
    recorder.refuse = [&](const DrawCommand& c) { return c.fit == PictureFit::Resized && offered++ == 0; };
    EXPECT_EQ(Drawn(), (Names{"particle dot", "particle dot", "particle dot", "particle dot", "after the sparks"}));
    const auto& frame = recorder.Frame();
    EXPECT_FALSE(frame[0].drawn);
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(frame[i].drawn) << i;
    // Oldest first, as the system keeps them.
    for (int i = 0; i < 4; ++i) {
        const Vector3 at = camera->WorldToScreenPoint(system->WorldPosition(system->Particles()[i]));
        EXPECT_NEAR(frame[i].position.x, at.x, 1e-3) << i;
        EXPECT_NEAR(frame[i].position.y, at.y, 1e-3) << i;
    }
    offered = 0;
    EXPECT_EQ(world.backend.LastDrawList().Rasterize(recorder), 1);
}

TEST_F(DrawListTest, AComponentMadeWhereADestroyedRendererWasIsTakenForWhatItIs) {
    // Handle slots of freed objects are reused: what the list learnt of the old renderers must
    // not be applied to the groups and plain components made in their place.
    std::vector<GameObject*> old;
    for (int i = 0; i < 20; ++i) old.push_back(&AddSprite("old", 0, i)->gameObject());
    EXPECT_EQ(Drawn().size(), 20u);
    for (GameObject* go : old) Destroy(go);
    world.Step(); // frees them
    for (int i = 0; i < 20; ++i) {
        GameObject* go = CreateGameObject("plain");
        go->AddComponent<SortingGroup>();
        go->AddComponent<Camera>()->isMain = false;
    }
    AddSprite("new", 0, 0);
    EXPECT_EQ(Drawn(), (Names{"new"}));
}

TEST_F(DrawListTest, TheFrameClearsToTheMainCamerasBackground) {
    camera->background = Color{0.2f, 0.3f, 0.4f, 1};
    world.Step();
    EXPECT_EQ(recorder.background, (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(recorder.screen, (Vector2{1280, 720}));
    Destroy(&camera->gameObject());
    world.Step();
    EXPECT_EQ(recorder.background, Camera::DefaultBackground);
}

} // namespace
} // namespace zuno
