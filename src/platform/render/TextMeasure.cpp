#include "platform/render/TextMeasure.h"

#include <algorithm>

namespace zuno {

namespace {
// The fonts of the drawing backend. Process-wide, not the engine's: an SDL backend (and the fonts
// a test measures with) may be made before any engine and outlive several.
TextMeasurer* inUse = nullptr;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A rough size for when no backend measures: 0.6 line heights a character, one line height a line.
Vector2 Estimate(std::string_view text, const TextStyle& style) {
    int lines = 1, longest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        if (!IsContinuation(c)) longest = std::max(longest, ++current);
    }
    return {static_cast<float>(longest) * style.lineHeight * 0.6f, static_cast<float>(lines) * style.lineHeight};
}
} // namespace

void TextMeasure::Use(TextMeasurer* measurer) { inUse = measurer; }

TextMeasurer* TextMeasure::Current() { return inUse; }

Vector2 TextMeasure::Size(std::string_view text, const TextStyle& style) {
    if (text.empty()) return {0, 0};
    return inUse ? inUse->Measure(text, style) : Estimate(text, style);
}

float TextMeasure::Fit(const std::string& text, TextStyle style, float width, float minLineHeight, std::string& shown) {
    shown = text;
    style.wrapLines = 0;
    const float wanted = style.lineHeight;
    if (text.empty() || width <= 0) return wanted;
    const float w = Size(text, style).x;
    if (w <= width) return wanted;
    // Shrinking keeps every character; it goes only as far as the smallest readable size.
    const float floor = std::min(wanted, minLineHeight);
    style.lineHeight = std::max(floor, wanted * width / w);
    // A whole point size may come out a little wider than the proportion says.
    while (style.lineHeight > floor && Size(text, style).x > width)
        style.lineHeight = std::max(floor, style.lineHeight - 0.5f);
    if (Size(text, style).x <= width) return style.lineHeight;
    // Then characters go from the end, whole UTF-8 sequences at a time, until the rest and
    // the ellipsis fit.
    static const std::string Ellipsis = "\xE2\x80\xA6";
    std::string cut = text;
    while (!cut.empty()) {
        std::size_t end = cut.size() - 1;
        while (end > 0 && IsContinuation(static_cast<unsigned char>(cut[end]))) --end;
        cut.erase(end);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        if (Size(cut + Ellipsis, style).x <= width) break;
    }
    shown = cut + Ellipsis;
    return style.lineHeight;
}

} // namespace zuno
