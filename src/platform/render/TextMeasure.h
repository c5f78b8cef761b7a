#pragma once
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/TextStyle.h"

namespace zuno {

// What a backend that draws text offers the engine: how large a text comes out on screen, in
// pixels, laid out (wrapped, in the fonts it would use) exactly as it would draw it.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Vector2 Measure(std::string_view text, const TextStyle& style) = 0;
};

// The game's one way to text sizes: static calls forwarded to the measurer in use. With none
// (the headless backend) sizes are estimated from DejaVu Sans' average advance, close enough for
// fitting a line but not for a layout check.
class TextMeasure {
public:
    static void Use(TextMeasurer* measurer);
    static TextMeasurer* Current();
    static Vector2 Size(std::string_view text, const TextStyle& style);

    // `text` fitted on one line of at most `width` pixels: the style's line height is lowered as
    // far as `minLineHeight` first, then the text is cut and ends in an ellipsis. Returns the
    // line height used; `shown` receives the text to draw.
    static float Fit(const std::string& text, TextStyle style, float width, float minLineHeight, std::string& shown);
};

} // namespace zuno
