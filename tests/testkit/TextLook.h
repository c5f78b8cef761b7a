#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/render/Renderers.h"

namespace zuno::testkit {

// Relative luminance of a colour with sRGB channels, as contrast ratios are defined on it.
inline float Luminance(Color c) {
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

inline float Contrast(Color a, Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

inline float Difference(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// Screen pixels, counted from the top-left as in the PNG.
struct PixelBox {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    void Add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    bool Overlaps(const PixelBox& o) const {
        return !Empty() && !o.Empty() && left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

// How one text looks in a frame: where its ink lies, and how it stands out from what is drawn
// behind it there.
struct TextLook {
    PixelBox ink;
    int pixels = 0;
    float contrast = 0;            // median over the text's core pixels, ink against what lies behind
    std::vector<Color> behindCore; // what the core pixels cover
};

// Finds `text` by drawing the same frame with and without it (`draw` renders one frame).
inline TextLook LookAt(TextRenderer* text, const std::function<FrameCapture()>& draw) {
    TextLook look;
    if (!text) return look;
    const FrameCapture shown = draw();
    const float alpha = text->color.a;
    text->color.a = 0;
    const FrameCapture hidden = draw();
    text->color.a = alpha;

    struct Ink {
        float difference;
        Color ink, behind;
    };
    std::vector<Ink> inks;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const Color a = shown.At(x, y);
            const Color b = hidden.At(x, y);
            const float d = Difference(a, b);
            if (d < 0.08f) continue;
            look.ink.Add(x, y);
            inks.push_back({d, a, b});
        }
    look.pixels = static_cast<int>(inks.size());
    if (inks.empty()) return look;
    // The core of the strokes: the third of the pixels that changed most; the rest is the soft
    // edge of the glyphs.
    std::sort(inks.begin(), inks.end(), [](const Ink& a, const Ink& b) { return a.difference > b.difference; });
    inks.resize(std::max<std::size_t>(1, inks.size() / 3));
    std::vector<float> ratios;
    for (const Ink& i : inks) {
        ratios.push_back(Contrast(i.ink, i.behind));
        look.behindCore.push_back(i.behind);
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
    look.contrast = ratios[ratios.size() / 2];
    return look;
}

} // namespace zuno::testkit
