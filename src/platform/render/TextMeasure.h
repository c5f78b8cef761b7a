#pragma once
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/TextStyle.h"

namespace zuno {

// Lays a text out as the drawing backend will and says how large it comes out on screen, in
// pixels. The backend that draws texts provides one; without it texts are not measured.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The size of `text` in `style`, wrapped at `style.wrapLines` line heights when set.
    virtual Vector2 Measure(std::string_view text, const TextStyle& style) = 0;

    // Makes `measure` current (not owned); nullptr: none.
    static void Use(TextMeasure* measure);
    static TextMeasure* Current();
};

} // namespace zuno
