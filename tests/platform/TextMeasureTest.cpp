#include <gtest/gtest.h>

#include <string>

#include "platform/render/TextMeasure.h"

namespace zuno {
namespace {

// Every character is 10 px wide at a line height of 20, and scales with it.
class FixedMeasurer : public TextMeasurer {
public:
    Vector2 Measure(std::string_view text, const TextStyle& style) override {
        int characters = 0;
        for (unsigned char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;
        return {static_cast<float>(characters) * style.lineHeight / 2, style.lineHeight};
    }
};

class TextFit : public ::testing::Test {
protected:
    void SetUp() override { TextMeasure::Use(&measurer); }
    void TearDown() override { TextMeasure::Use(nullptr); }
    float Fit(const std::string& text, float width, float least, std::string& shown) {
        TextStyle style;
        style.lineHeight = 20;
        return TextMeasure::Fit(text, style, width, least, shown);
    }
    FixedMeasurer measurer;
};

TEST_F(TextFit, ALineThatFitsStaysAsItIs) {
    std::string shown;
    EXPECT_EQ(Fit("Ada", 100, 10, shown), 20);
    EXPECT_EQ(shown, "Ada");
}

TEST_F(TextFit, ALongerLineShrinksBeforeItLosesACharacter) {
    std::string shown;
    // 12 characters need 120 px at 20; 100 px holds them at a line height of 16.6.
    const float height = Fit("Maximilian A", 100, 12, shown);
    EXPECT_EQ(shown, "Maximilian A");
    EXPECT_LE(12 * height / 2, 100.01f);
    EXPECT_GE(height, 16);
}

TEST_F(TextFit, PastTheSmallestSizeTheLineEndsInAnEllipsis) {
    std::string shown;
    // At the smallest size, 16, a character is 8 px: 100 px hold 12, the ellipsis among them.
    EXPECT_EQ(Fit("Maximilian Alexandrowitz", 100, 16, shown), 16);
    EXPECT_EQ(shown, "Maximilian\xE2\x80\xA6") << "the cut drops the space before the ellipsis";
    EXPECT_LE(measurer.Measure(shown, {16}).x, 100);
}

TEST_F(TextFit, TheCutNeverSplitsACharacter) {
    std::string shown;
    Fit("山田太郎山田太郎山田太郎", 60, 20, shown);
    EXPECT_EQ(shown, "山田太郎山\xE2\x80\xA6");
}

} // namespace
} // namespace zuno
