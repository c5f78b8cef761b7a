#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace zuno {

// One stretch of text drawn in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Splits text with colour tags <color=#RRGGBB>...</color> (or #RRGGBBAA) into runs. Text outside
// the tags takes `baseColor`; a tag's colour keeps the base colour's alpha times its own. Tags do
// not nest: an opening tag inside another switches the colour, a closing tag returns to the base;
// a closing tag with no open tag is ordinary text.
// Anything that is not a well-formed colour tag is ordinary text, drawn as written.
class RichText {
public:
    static std::vector<TextRun> Parse(const std::string& text, Color baseColor, bool tags = true);
    // Parses "#RRGGBB" or "#RRGGBBAA"; false for anything else.
    static bool ParseHexColor(const std::string& hex, Color& out);
};

} // namespace zuno
