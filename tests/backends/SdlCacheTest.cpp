#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/backends/sdl/SdlBlitter.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno {
namespace {

// A software backend and its blitter, driven one command at a time as a draw list would.
class SdlCacheTest : public ::testing::Test {
protected:
    SdlCacheTest() : backend(testkit::OpenOffscreenSdl(320, 240)) {}

    DrawCommand Picture(const Sprite& sprite, float size, Color tint = Color::White()) const {
        DrawCommand c;
        c.kind = DrawKind::Picture;
        c.sprite = &sprite;
        c.position = {160, 120};
        c.size = {size, size};
        c.color = tint;
        c.sort.rank = 7;
        return c;
    }
    // Draws one frame of `command` over grey and returns the pixel at the screen's centre.
    Color DrawFrame(const DrawCommand& command) {
        SdlBlitter& blitter = backend->blitter();
        blitter.Clear(Color::Rgb(128, 128, 128), {320, 240});
        EXPECT_TRUE(blitter.DrawPicture(command));
        FrameCapture frame;
        EXPECT_TRUE(backend->ReadPixels(frame));
        return frame.At(160, 120);
    }

    std::unique_ptr<SdlBackend> backend;
};

// A pulsing picture (a new size every frame) is drawn scaled from a few bucket-sized textures
// rather than given a texture of its own for every size it passes through.
TEST_F(SdlCacheTest, ArtChangingSizeReusesBucketTextures) {
    ASSERT_TRUE(backend->Ok()) << backend->Error();
    const auto tile = Sprite::Make("tile");
    for (int f = 0; f < 40; ++f) DrawFrame(Picture(*tile, 80.0f + static_cast<float>(f)));
    EXPECT_LE(backend->blitter().sprites().Size(), 5u);
}

// A tint that stays put is rasterized into the art; the result looks as the modulated drawing
// of the first frame did.
TEST_F(SdlCacheTest, SteadyTintLooksAsModulatedDrawing) {
    ASSERT_TRUE(backend->Ok()) << backend->Error();
    const auto tile = Sprite::Make("tile");
    const Color tint{1.0f, 0.3f, 0.5f, 0.4f};
    const Color first = DrawFrame(Picture(*tile, 100, tint));
    const std::size_t texturesAtFirst = backend->blitter().sprites().Size();
    Color later;
    for (int f = 0; f < 6; ++f) later = DrawFrame(Picture(*tile, 100, tint));
    EXPECT_GT(backend->blitter().sprites().Size(), texturesAtFirst); // the tinted texture was made
    EXPECT_NEAR(later.r, first.r, 2.5f / 255);
    EXPECT_NEAR(later.g, first.g, 2.5f / 255);
    EXPECT_NEAR(later.b, first.b, 2.5f / 255);
    EXPECT_LT(first.g, 0.5f); // the tint shows at all
}

TEST_F(SdlCacheTest, OnlyArtWithoutTransparentPixelsIsCopiedWithoutBlending) {
    ASSERT_TRUE(backend->Ok()) << backend->Error();
    SvgTextureCache& sprites = backend->blitter().sprites();
    const struct {
        const char* art;
        float width, height;
        bool opaque;
    } cases[] = {{"background", 1282, 720, true},
                 {"background", 333, 141, true},
                 {"tile", 72, 72, false},
                 {"cell", 72, 72, false}};
    for (const auto& c : cases) {
        const auto* entry = sprites.Get(*Sprite::Make(c.art), c.width, c.height);
        ASSERT_NE(entry, nullptr) << c.art;
        EXPECT_EQ(entry->opaque, c.opaque) << c.art << " at " << c.width;
    }
}

// A raster is kept while its art may be drawn at new sizes, and let go once it has not been
// used for a while, so art shown at one size is held once, as a texture.
TEST_F(SdlCacheTest, RastersNotUsedForAWhileAreLetGo) {
    ASSERT_TRUE(backend->Ok()) << backend->Error();
    const auto tile = Sprite::Make("tile");
    DrawFrame(Picture(*tile, 90));
    SvgTextureCache& sprites = backend->blitter().sprites();
    EXPECT_GE(sprites.RasterCount(), 1u);
    for (int f = 0; f < 60; ++f) DrawFrame(Picture(*tile, 90));
    EXPECT_GE(sprites.RasterCount(), 1u);
    for (int f = 0; f < 200; ++f) backend->blitter().Clear(Color::Black(), {320, 240});
    EXPECT_EQ(sprites.RasterCount(), 0u);
    EXPECT_EQ(sprites.Size(), 1u); // the texture it was drawn from stays
}

// Texts that keep changing (a message typed out) are let go past the cache's byte budget once
// they are no longer drawn.
TEST_F(SdlCacheTest, ChangingTextsStayWithinTheCacheBudget) {
    ASSERT_TRUE(backend->Ok()) << backend->Error();
    SdlBlitter& blitter = backend->blitter();
    if (blitter.texts().Get("probe", TextStyle{}) == nullptr) GTEST_SKIP() << "no fonts here";
    TextStyle style;
    style.lineHeight = 48;
    std::string text;
    for (int f = 0; f < 300; ++f) {
        blitter.Clear(Color::Black(), {320, 240});
        text = "A message typed out letter by letter, now at " + std::to_string(f);
        DrawCommand c;
        c.kind = DrawKind::Text;
        c.text = text;
        c.style = style;
        c.position = {160, 120};
        EXPECT_TRUE(blitter.DrawText(c));
    }
    EXPECT_LT(blitter.texts().Size(), 100u);
}

// A text whose colour stays put is rendered in that colour, so it is drawn without modulation;
// it looks as the tinted drawing of its first frames did.
TEST_F(SdlCacheTest, SteadyTextColourLooksAsTintedDrawing) {
    ASSERT_TRUE(backend->Ok()) << backend->Error();
    SdlBlitter& blitter = backend->blitter();
    if (blitter.texts().Get("probe", TextStyle{}) == nullptr) GTEST_SKIP() << "no fonts here";
    DrawCommand c;
    c.kind = DrawKind::Text;
    c.text = "Wow";
    c.style.lineHeight = 64;
    c.style.bold = true;
    c.style.color = Color::Rgb(200, 40, 90);
    c.position = {160, 120};
    c.sort.rank = 3;
    auto frame = [&] {
        blitter.Clear(Color::Rgb(240, 230, 200), {320, 240});
        EXPECT_TRUE(blitter.DrawText(c));
        FrameCapture shot;
        EXPECT_TRUE(backend->ReadPixels(shot));
        return shot;
    };
    const FrameCapture first = frame();
    const std::size_t textsAtFirst = blitter.texts().Size();
    FrameCapture later;
    for (int f = 0; f < 6; ++f) later = frame();
    EXPECT_GT(blitter.texts().Size(), textsAtFirst);
    int inked = 0, worst = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const Color a = first.At(x, y), b = later.At(x, y);
            inked += a.g < 0.5f;
            worst = std::max({worst, static_cast<int>(std::lround(std::fabs(a.r - b.r) * 255)),
                              static_cast<int>(std::lround(std::fabs(a.g - b.g) * 255)),
                              static_cast<int>(std::lround(std::fabs(a.b - b.b) * 255))});
        }
    EXPECT_GT(inked, 200); // the text shows in its colour
    EXPECT_LE(worst, 3);
}

} // namespace
} // namespace zuno
