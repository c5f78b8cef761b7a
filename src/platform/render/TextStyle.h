#pragma once
#include "platform/core/Math.h"

namespace zuno {

enum class TextAlign {
    Left,
    Center,
    Right
};

// What decides how a text looks once rasterized.
struct TextStyle {
    float lineHeight = 16; // wanted line height on screen, in pixels
    bool bold = false;
    TextAlign align = TextAlign::Center;
    float wrapLines = 0; // wrap width in line heights; 0 means no wrapping
    bool richText = true;
    Color color = Color::White();
};

} // namespace zuno
