/*
 * Draws small scenes into an offscreen SDL window and checks the colours of chosen pixels. The
 * fixture owns the backend, the engine and a black-background camera; a test opens a window, adds
 * objects, then calls Frame, which steps the engine and reads the picture back. PixelAt uses the
 * camera's own projection to find the pixel for a world point, so drawing and camera are checked
 * against one another. The last two tests need no window: one asks whether a display is available,
 * the other splits tagged text into coloured runs.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/backends/sdl/RichText.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno {
namespace {

// A solid square of art, so pixel checks do not depend on the look of the real art.
SpriteRef SolidSquare(Vector2 pivot = {0.5f, 0.5f}) {
    auto s = std::make_shared<Sprite>();
    s->name = "solid";
    s->pivot = pivot;
    // The art is white so that the renderer's colour comes out unchanged when it tints the sprite.
    s->svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#fff"/></svg>)";
    return s;
}

// Compares red, green and blue one by one and ignores alpha. The default tolerance of 0.1 allows
// about 25 steps of 255 in a channel.
bool Near(Color c, Color want, float tolerance = 0.1f) {
    return std::fabs(c.r - want.r) < tolerance && std::fabs(c.g - want.g) < tolerance &&
           std::fabs(c.b - want.b) < tolerance;
}

// An offscreen window of the given size with an engine, a black main camera at (0, 0, -10).
class SdlRenderTest : public ::testing::Test {
protected:
    void Open(int width, int height) {
        backend = testkit::OpenOffscreenSdl(width, height);
        ASSERT_TRUE(backend->Ok()) << backend->Error();
        engine = std::make_unique<Engine>();
        engine->SetBackend(backend.get());
        GameObject* cam = CreateGameObject("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        // The scene owns the camera, so this plain pointer is good only until TearDown resets the
        // engine.
        camera = cam->AddComponent<Camera>();
        camera->background = Color::Black();
    }
    void TearDown() override {
        // The engine was given a plain pointer to the backend, so it must go first.
        engine.reset();
        backend.reset();
    }

    SpriteRenderer* AddSprite(Vector3 at, Color color, SpriteRef sprite = SolidSquare(), int order = 0) {
        GameObject* go = CreateGameObject("sprite");
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->color = color;
        r->sortingOrder = order;
        return r;
    }

    // Draws a frame and reads it back.
    FrameCapture Frame() {
        engine->Step();
        FrameCapture frame;
        // ASSERT_TRUE cannot be used here, since it returns without a value. After a failed read
        // the test goes on with whatever the frame holds.
        EXPECT_TRUE(backend->ReadPixels(frame));
        return frame;
    }
    // The pixel where the camera says `world` appears.
    Color PixelAt(const FrameCapture& frame, Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        // Rows of the capture count from the top while screen y counts from the bottom. In a frame
        // 720 high, screen y 0 is row 719 and y 432 is row 287.
        return frame.At(static_cast<int>(s.x), frame.height - 1 - static_cast<int>(s.y));
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
};

TEST_F(SdlRenderTest, SpriteAtACellIsDrawnWhereTheCameraPutsIt) {
    Open(1280, 720);
    // The camera shows 10 units over 720 rows, so a unit is 72 pixels. This cell lies at column
    // 640 + 180 = 820, and 360 + 72 = 432 pixels from the bottom.
    const Vector3 cell{2.5f, 1, 0};
    AddSprite(cell, Color{1, 0, 0, 1}, Sprite::Make("tile"));
    const FrameCapture frame = Frame();
    EXPECT_EQ(frame.width, 1280);
    EXPECT_EQ(frame.height, 720);
    const Color centre = PixelAt(frame, cell);
    EXPECT_GT(centre.r, 0.8f);
    EXPECT_LT(centre.g + centre.b, 0.1f);
    // One cell away in every direction is background.
    for (Vector3 step : {Vector3{1, 0}, Vector3{-1, 0}, Vector3{0, 1}, Vector3{0, -1}})
        EXPECT_TRUE(Near(PixelAt(frame, cell + step), Color::Black())) << step.x << "," << step.y;
}

TEST_F(SdlRenderTest, PivotAndUpwardYPlaceTheSpriteAboveAndRightOfItsOrigin) {
    Open(800, 450);
    // With the pivot at (0, 0) the square's bottom-left corner sits on the origin. A centred pivot
    // would leave (0.5, 0.5) at the very corner, and a flipped y axis would colour the point below
    // instead.
    AddSprite({0, 0, 0}, Color{0, 1, 0, 1}, SolidSquare({0, 0}));
    const FrameCapture frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame, {0.5f, 0.5f}), Color{0, 1, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, {-0.5f, 0.5f}), Color::Black()));
    EXPECT_TRUE(Near(PixelAt(frame, {0.5f, -0.5f}), Color::Black()));
}

TEST_F(SdlRenderTest, HigherSortingOrderAndSortingGroupsDrawOnTop) {
    Open(640, 360);
    // Same spot: the later sprite has the lower order, so the first one must stay on top.
    AddSprite({-3, 0}, Color{1, 0, 0, 1}, SolidSquare(), 5);
    AddSprite({-3, 0}, Color{0, 0, 1, 1}, SolidSquare(), 1);
    // A sprite of own order 0 inside a group of order 10 covers an ungrouped sprite of order 9.
    GameObject* block = CreateGameObject("block");
    block->AddComponent<SortingGroup>()->sortingOrder = 10;
    SpriteRenderer* grouped = AddSprite({3, 0}, Color{0, 1, 0, 1});
    // The block stands at the origin, unturned and unscaled, so the sprite keeps its place at x =
    // 3 when it becomes a child.
    grouped->transform().SetParent(&block->transform());
    AddSprite({3, 0}, Color{1, 0, 0, 1}, SolidSquare(), 9);

    const FrameCapture frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame, {-3, 0}), Color{1, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, {3, 0}), Color{0, 1, 0}));
}

TEST_F(SdlRenderTest, RotationTurnsCounterClockwiseAndNegativeScaleMirrors) {
    Open(1280, 720);
    // A 2 × 0.5 bar with its pivot on its left end, turned by 90 degrees: it points up.
    auto bar = std::make_shared<Sprite>(*SolidSquare({0, 0.5f}));
    bar->size = {2, 0.5f};
    SpriteRenderer* up = AddSprite({-4, 0}, Color::White(), bar);
    // The turned bar runs from (-4, 0) to (-4, 2), so (-4, 1.5) is white. Unturned it would cover
    // (-2.5, 0), and turned the other way it would point down.
    up->transform().SetRotation(Quaternion::AngleZ(90));
    // The same bar mirrored by a negative x scale points left.
    SpriteRenderer* left = AddSprite({4, 0}, Color::White(), bar);
    // The flip is about the pivot at x = 4: the bar covers x from 2 to 4 instead of 4 to 6, which
    // is why 2.5 is white and 5.5 black.
    left->transform().SetLocalScale({-1, 1, 1});

    const FrameCapture frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame, {-4, 1.5f}), Color::White()));
    EXPECT_TRUE(Near(PixelAt(frame, {-2.5f, 0}), Color::Black()));
    EXPECT_TRUE(Near(PixelAt(frame, {2.5f, 0}), Color::White()));
    EXPECT_TRUE(Near(PixelAt(frame, {5.5f, 0}), Color::Black()));
}

TEST_F(SdlRenderTest, ParticlesLinesAndMeshesAreDrawnWhereTheCameraPutsThem) {
    Open(1280, 720);
    auto* sparks = CreateGameObject("sparks")->AddComponent<ParticleSystem>();
    sparks->transform().SetPosition({-4, 2, 0});
    sparks->bursts = {{0, 1}};
    // A long life and no speed keep the particle on its emitter, so the pixel to check is known
    // whatever the length of a step.
    sparks->startLifetime = 10;
    sparks->startSpeed = 0;
    sparks->startSize = 1;
    sparks->startColor = Color{1, 0, 0, 1};
    sparks->sprite = SolidSquare();
    auto* line = CreateGameObject("line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, -2, 0}, {2, -2, 0}});
    line->width = 0.4f;
    line->color = Color{0, 1, 0, 1};
    // A right triangle with its right angle at the bottom-left, in the object's frame.
    auto* mesh = CreateGameObject("mesh")->AddComponent<MeshRenderer>();
    mesh->transform().SetPosition({4, 1, 0});
    mesh->mesh = std::make_shared<Mesh>(Mesh{{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2}});
    mesh->color = Color{0, 0, 1, 1};
    engine->Step();
    sparks->Play();

    const FrameCapture frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame, {-4, 2}), Color{1, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, {-4, 2.7f}), Color::Black()));
    // The line is 0.4 wide and so covers y from -2.2 to -1.8, leaving -1.6 black. Its cap adds
    // half the width past the end, up to x = 2.2: 2.1 is green and 2.4 is not.
    EXPECT_TRUE(Near(PixelAt(frame, {0, -2}), Color{0, 1, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, {0, -1.6f}), Color::Black()));
    EXPECT_TRUE(Near(PixelAt(frame, {2.1f, -2}), Color{0, 1, 0})); // the square cap
    EXPECT_TRUE(Near(PixelAt(frame, {2.4f, -2}), Color::Black()));
    // In the world the triangle's corners are (4, 1), (6, 1) and (4, 3), so its long side is the
    // line x + y = 7. The first point adds up to 5.8 and is inside; (5.4, 2.4) adds up to 7.8 and
    // is beyond it. The point at y = 0.6 is below the bottom edge.
    EXPECT_TRUE(Near(PixelAt(frame, {4.4f, 1.4f}), Color{0, 0, 1}));
    EXPECT_TRUE(Near(PixelAt(frame, {4.4f, 0.6f}), Color::Black()));
    EXPECT_TRUE(Near(PixelAt(frame, {5.4f, 2.4f}), Color::Black()));
}

TEST_F(SdlRenderTest, ColourTagsColourOnlyTheirWords) {
    Open(1280, 720);
    GameObject* go = CreateGameObject("label");
    auto* text = go->AddComponent<TextRenderer>();
    text->text = "GOOD <color=#FF0000>WORD</color> HERE";
    text->color = Color{0, 1, 0, 1};
    text->fontSize = 1.5f;
    text->bold = true;
    const FrameCapture frame = Frame();

    // The red range starts out empty, with its minimum past the last column and its maximum before
    // the first, so the first red pixel sets both ends.
    int redMin = frame.width, redMax = -1, greenLeft = 0, greenRight = 0, greenInside = 0, red = 0;
    // Two passes are needed because green pixels are sorted by the full extent of the red word. In
    // a single pass the range would still be growing while green pixels were being counted against
    // it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const Color c = frame.At(x, y);
                // Smoothed glyph edges are blends with the background and pass neither test: a
                // half-covered red pixel has a red of about 0.5. Only the solid parts of letters
                // are counted.
                const bool isRed = c.r > 0.6f && c.g < 0.25f && c.b < 0.25f;
                const bool isGreen = c.g > 0.6f && c.r < 0.25f && c.b < 0.25f;
                if (pass == 0 && isRed) redMin = std::min(redMin, x), redMax = std::max(redMax, x), ++red;
                if (pass == 1 && isGreen) {
                    if (x < redMin)
                        ++greenLeft;
                    else if (x > redMax)
                        ++greenRight;
                    else
                        ++greenInside;
                }
            }
    }
    // These minimums keep the zero check below from passing on an empty picture, where no green
    // would be found inside the red range either.
    EXPECT_GT(red, 200);
    EXPECT_GT(greenLeft, 200);
    EXPECT_GT(greenRight, 200);
    EXPECT_EQ(greenInside, 0);
    // The tag itself is not drawn: the text is as wide as the three words, centred on the origin.
    EXPECT_NEAR((redMin + redMax) / 2.0f, 640.0f, 40.0f);
}

TEST_F(SdlRenderTest, CameraKeepsThePlayAreaVisibleAtEveryAspect) {
    struct Size {
        int w, h;
    } sizes[] = {{1024, 768}, {1280, 720}, {1680, 720}, {800, 450}, {720, 720}};
    Open(1280, 720);
    // Markers just inside the corners of the 16:9 area of half-height 5.
    const Vector3 corners[] = {{-8.7f, -4.85f}, {8.7f, -4.85f}, {-8.7f, 4.85f}, {8.7f, 4.85f}};
    auto marker = std::make_shared<Sprite>(*SolidSquare());
    // Half a marker is 0.1, so the outermost edges reach 8.8 and 4.95. The area ends at 5 * 16 / 9
    // = 8.89 and 5, so a marker is wholly visible if the area is.
    marker->size = {0.2f, 0.2f};
    for (Vector3 c : corners) AddSprite(c, Color{1, 1, 0, 1}, marker);
    for (const Size& size : sizes) {
        backend->SetWindowSize(size.w, size.h);
        const FrameCapture frame = Frame();
        ASSERT_EQ(frame.width, size.w);
        ASSERT_EQ(frame.height, size.h);
        // Read after the frame is drawn, so that it describes the new window size and not the one
        // before.
        const CameraProjection view = camera->Projection();
        EXPECT_EQ(view.screen, (Vector2{static_cast<float>(size.w), static_cast<float>(size.h)}));
        // The bounds sit just under 16:9 of a height of 10, which is 17.78 by 10, to leave room
        // for rounding. In the square window, 17.78 units across also means about 17.78 units from
        // top to bottom.
        EXPECT_GE(view.VisibleSize().x, 17.77f) << size.w << "x" << size.h;
        EXPECT_GE(view.VisibleSize().y, 9.999f) << size.w << "x" << size.h;
        // At 16:9 and wider the camera shows exactly its half-height above and below.
        if (size.w * 9 >= size.h * 16) {
            // The condition compares whole numbers, so exact 16:9 sizes are included: 1280 * 9 and
            // 720 * 16 are both 11520. At 1024 x 768 it is 9216 against 12288, and the check is
            // skipped.
            EXPECT_NEAR(view.VisibleSize().y, 10.0f, 1e-3f);
        }
        for (Vector3 c : corners)
            EXPECT_TRUE(Near(PixelAt(frame, c), Color{1, 1, 0}))
                << size.w << "x" << size.h << " corner " << c.x << "," << c.y;
    }
}

TEST_F(SdlRenderTest, CanvasItemsDrawInTheirScreenRectOverTheWorld) {
    Open(1280, 720);
    // A world sprite under the whole left of the screen; the canvas must cover it.
    auto wide = std::make_shared<Sprite>(*SolidSquare());
    wide->size = {8, 10};
    // The sprite spans x from -9 to -1, which is past the left edge up to column 568. Its high
    // sorting order of 100 shows that the canvas wins by being a canvas, not by order.
    AddSprite({-5, 0}, Color{1, 1, 1, 1}, wide, 100);
    GameObject* root = CreateGameObject("canvas");
    root->AddComponent<Canvas>();
    // The root fills the screen, so the children's offsets below are measured from the bottom-left
    // corner of the window.
    root->AddComponent<RectTransform>()->Stretch();
    GameObject* picture = CreateGameObject("image", &root->transform());
    picture->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, {10, 10}, {100, 50});
    auto* image = picture->AddComponent<Image>();
    image->sprite = SolidSquare();
    image->color = Color{1, 0, 0, 1};
    // A raw image of a picture that is red on its left half and blue on its right half, showing
    // only the right half through its UV rectangle.
    auto halves = std::make_shared<Sprite>();
    halves->name = "halves";
    halves->svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="16"><rect width="16" height="16" fill="#f00"/><rect x="16" width="16" height="16" fill="#00f"/></svg>)";
    GameObject* rawObject = CreateGameObject("raw", &root->transform());
    rawObject->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, {200, 10}, {100, 100});
    auto* raw = rawObject->AddComponent<RawImage>();
    raw->texture = halves;
    // The rectangle starts halfway across the picture and takes half its width and its full
    // height.
    raw->uvRect = {0.5f, 0, 0.5f, 1};

    const FrameCapture frame = Frame();
    // Screen y is up: the image's rectangle 10..60 from the bottom is rows 660..710 from the top.
    EXPECT_TRUE(Near(frame.At(60, 700), Color{1, 0, 0}));
    // Row 650 lies above the image's top edge at row 660, and column 5 lies left of its left edge
    // at column 10. White there shows that the image does not spill out of its rectangle.
    EXPECT_TRUE(Near(frame.At(60, 650), Color::White()));
    EXPECT_TRUE(Near(frame.At(5, 700), Color::White()));
    // The raw image covers columns 200 to 300. Were the whole picture squeezed into it, columns
    // 205 and above up to the middle would be red, so a sample near the left edge is needed.
    for (int x : {205, 250, 295}) EXPECT_TRUE(Near(frame.At(x, 660), Color{0, 0, 1})) << x;
}

TEST_F(SdlRenderTest, ScreenshotWritesTheFrameAsPng) {
    Open(320, 180);
    AddSprite({0, 0}, Color{0, 0, 1, 1});
    // The returned pixels are not needed, but a frame has to be drawn before there is anything to
    // save.
    Frame();
    const auto path = std::filesystem::temp_directory_path() / "zuno-sdl-screenshot.png";
    ASSERT_TRUE(backend->SaveScreenshot(path.string()));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 320);
    EXPECT_EQ(png->h, 180);
    // RGBA32 has its bytes in the order red, green, blue, alpha on any machine, so the indices 0
    // and 2 below are red and blue whatever format the file was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    // Steps to row 90, column 160, the middle of the picture. Rows are counted by pitch because a
    // surface may pad them beyond 4 bytes per pixel.
    const auto* px = static_cast<const Uint8*>(rgba->pixels) + 90 * rgba->pitch + 160 * 4;
    EXPECT_LT(px[0], 20);
    EXPECT_GT(px[2], 235);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    std::filesystem::remove(path);
}

TEST(SdlDisplayTest, OffscreenDriverIsNoDisplayAndSaysWhy) {
    // The 1 replaces a value that is already set. The variable then stays set for whatever runs
    // later in the same process.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    EXPECT_FALSE(SdlBackend::DisplayAvailable(&why));
    EXPECT_NE(why.find("offscreen"), std::string::npos);
}

TEST(RichTextTest, SplitsColourTagsAndKeepsAnythingElseAsText) {
    // A half-transparent base shows that a tag changes the colour but still fades with the text:
    // full red keeps alpha 0.5, and a tag with its own alpha 128 gets 128 / 255 * 0.5, about 0.25.
    const Color base{0, 1, 0, 0.5f};
    const Color red{1, 0, 0, 0.5f};
    // A tag with bad digits, one that is never finished and a closing tag without an opening one
    // remain visible text in a single run. A valid tag that is never closed colours everything to
    // the end.
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", base}}},
        {"a <color=#FF0000>b</color> c", {{"a ", base}, {"b", red}, {" c", base}}},
        {"<color=#ff000080>x</color>", {{"x", Color::Rgb(255, 0, 0, 128).WithAlpha(128 / 255.0f * 0.5f)}}},
        {"<b>bold</b>", {{"<b>bold</b>", base}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", base}}},
        {"stray </color> end", {{"stray </color> end", base}}},
        {"<color=#FF0000>open", {{"open", red}}},
        {"<color=#FF0000", {{"<color=#FF0000", base}}},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text, base), c.runs) << c.text;
    // With the last argument false, even a well-formed tag is left in the text and the result is
    // one run in the base colour.
    EXPECT_EQ(RichText::Parse("a <color=#FF0000>b</color>", base, false),
              (std::vector<TextRun>{{"a <color=#FF0000>b</color>", base}}));
}

} // namespace
} // namespace zuno
