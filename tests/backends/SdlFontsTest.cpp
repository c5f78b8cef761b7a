#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/sdl/SdlFonts.h"
#include "platform/core/Paths.h"

namespace zuno {
namespace {

const std::filesystem::path Cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

TextStyle Line(float height) {
    TextStyle style;
    style.lineHeight = height;
    return style;
}

// Names in a script DejaVu lacks are set in the fallback, opened only when a text needs it.
TEST(SdlFonts, TheFallbackOpensOnlyForTextsTheMainFontLacks) {
    if (!std::filesystem::exists(Cjk)) GTEST_SKIP() << "scripts/setup installs fonts-wqy-microhei";
    SdlFonts fonts(Paths::FontDir(Paths::DefaultContentDir()), {Cjk});
    ASSERT_TRUE(fonts.Ready());
    fonts.Measure("Ada Lovelace, Zoë, Łukasz", Line(40));
    EXPECT_FALSE(fonts.FallbackOpen()) << "DejaVu has every one of these";
    const Vector2 size = fonts.Measure("山田太郎", Line(40));
    EXPECT_TRUE(fonts.FallbackOpen());
    // Four ideographs are about an em each, far wider than four missing-glyph boxes.
    EXPECT_GT(size.x, 3 * 40 * 0.8f);
}

TEST(SdlFonts, WithoutAFallbackTheMainFontDrawsWhatItCan) {
    SdlFonts fonts(Paths::FontDir(Paths::DefaultContentDir()), {"/nonexistent/font.ttc"});
    ASSERT_TRUE(fonts.Ready());
    EXPECT_GT(fonts.Measure("山田", Line(40)).x, 0);
    EXPECT_FALSE(fonts.FallbackOpen());
    if (!std::filesystem::exists(Cjk)) return;
    // A fallback that arrives later (fetched on demand) serves the next text that needs it.
    fonts.AddFallback(Cjk);
    fonts.Measure("山田", Line(40));
    EXPECT_TRUE(fonts.FallbackOpen());
}

// The measure is the size the text is drawn at: whole point sizes, scaled only when more than
// 5 % off the wanted line height, so a line of text is one line height tall within that.
TEST(SdlFonts, AMeasuredLineIsOneLineHeightTallAndWrapsIntoWholeLines) {
    SdlFonts fonts(Paths::FontDir(Paths::DefaultContentDir()), {});
    ASSERT_TRUE(fonts.Ready());
    const Vector2 one = fonts.Measure("Leaderboard", Line(30));
    EXPECT_NEAR(one.y, 30, 30 * 0.05f);
    TextStyle wrapped = Line(30);
    wrapped.wrapLines = 4;
    const Vector2 lines = fonts.Measure("one two three four five six", wrapped);
    EXPECT_LE(lines.x, 4 * 30 + 1);
    const float count = lines.y / one.y;
    EXPECT_GE(count, 2);
    EXPECT_NEAR(count, std::round(count), 0.01f) << "whole lines";
}

} // namespace
} // namespace zuno
