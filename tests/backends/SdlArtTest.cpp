#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "platform/backends/sdl/SdlBlitter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno {
namespace {

// Every picture the game names must parse and rasterize to something visible; a typo in an SVG
// file otherwise only shows as a missing sprite on screen.
TEST(SdlArtTest, EveryArtFileRasterizesToVisiblePixels) {
    const auto backend = testkit::OpenOffscreenSdl(1280, 720);
    ASSERT_TRUE(backend->Ok()) << backend->Error();
    const char* names[] = {"cell",   "tile",    "tile_focus", "connector",      "hand_area",   "background", "panel",
                           "button", "spinner", "blinder",    "cursor_default", "cursor_hand", "cursor_grab"};
    for (const char* name : names) {
        SDL_Surface* raw = backend->blitter().sprites().LoadSurface(name, 96, 96);
        ASSERT_NE(raw, nullptr) << name;
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        // Art keeps its aspect inside the asked box.
        EXPECT_EQ(std::max(surface->w, surface->h), 96) << name;
        int opaque = 0;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x) opaque += row[x * 4 + 3] > 128;
        }
        EXPECT_GT(opaque, surface->w * surface->h / 20) << name;
        SDL_FreeSurface(surface);
    }
}

TEST(SdlArtTest, MissingArtIsLoggedOnceAndDrawsNothing) {
    Engine engine;
    LogCapture log;
    const auto backend = testkit::OpenOffscreenSdl(1280, 720);
    ASSERT_TRUE(backend->Ok());
    const auto missing = Sprite::Make("no_such_art");
    EXPECT_EQ(backend->blitter().sprites().Get(*missing, 64, 64), nullptr);
    EXPECT_EQ(backend->blitter().sprites().Get(*missing, 128, 128), nullptr);
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "Missing art: no_such_art"), 1);
}

TEST(SdlArtTest, StretchedArtIsRasterizedSharpAlongBothSides) {
    const auto backend = testkit::OpenOffscreenSdl(1280, 720);
    ASSERT_TRUE(backend->Ok());
    // The connector's picture is twice as wide as tall; drawn square it must still cover 96 × 96.
    const auto* entry = backend->blitter().sprites().Get(*Sprite::Make("connector"), 96, 96);
    ASSERT_NE(entry, nullptr);
    EXPECT_GE(entry->width, 96);
    EXPECT_GE(entry->height, 96);
}

TEST(SdlArtTest, SizesShareBucketsSoResizingReusesTextures) {
    for (float px : {4.0f, 5.0f, 31.0f, 64.0f, 70.0f, 1000.0f}) {
        const int b = SvgTextureCache::Bucket(px);
        EXPECT_GE(b, px);
        EXPECT_LE(b, px * 1.2f + 1) << px;
    }
    EXPECT_EQ(SvgTextureCache::Bucket(61), SvgTextureCache::Bucket(63));
    EXPECT_EQ(SvgTextureCache::Bucket(64), 64);
}

} // namespace
} // namespace zuno
