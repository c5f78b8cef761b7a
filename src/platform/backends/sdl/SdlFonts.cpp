/*
 * Sets text in the DejaVu fonts: it picks a whole point size for a line height, splits coloured
 * runs into placed words and spaces, and works out the pixel size of the result. LayOut asks
 * FontFor for the font of each piece, and FontFor turns to Fallback only when the DejaVu font
 * lacks a character. The open fonts are shared and resized in place, so a font pointer has the
 * size last requested for it, not the size it was first fetched at. Measure gives zero unless the
 * constructor opened both weights.
 */
#include "platform/backends/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace zuno {

namespace {
constexpr int MaxPointSize = 512;

const char* FontFile(bool bold) { return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

// The current engine's way to fetch the fallback font; none with no engine running.
struct FallbackFetch {
    // Empty until SetFallbackRequest stores a hook, so Fallback tests it before calling.
    std::function<void()> request;
};

FallbackFetch* Fetch() {
    Engine* engine = Engine::Current();
    return engine ? &engine->registry().Get<FallbackFetch>() : nullptr;
}

// The code points of UTF-8 text; a stray or cut byte reads as itself.
std::vector<Uint32> CodePoints(const std::string& s) {
    std::vector<Uint32> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // Below 0x80 is ASCII; 0x80 to 0xBF, a continuation byte with no lead before it, also
        // counts as a single byte.
        std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length > s.size()) length = 1;
        // The mask strips the length bits from the lead byte. For C3 A9 the length is 2, the mask
        // 0x1F leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        Uint32 cp = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += length;
    }
    return out;
}
} // namespace

std::vector<std::filesystem::path> SdlFonts::DefaultFallbacks() {
    return {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
}

SdlFonts::SdlFonts(std::filesystem::path dir, std::vector<std::filesystem::path> fallbackFiles)
    : fontDir(std::move(dir)), fallbacks(std::move(fallbackFiles)) {
    // The font folder's own file goes last, so an installed font is preferred to a fetched one.
    fallbacks.push_back(fontDir / FallbackFile);
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Write(std::string("Text disabled: ") + TTF_GetError());
        return;
    }
    // Line skips are whole pixels, so measuring at 100 points keeps two decimals: a skip of 117
    // gives 1.17 per point.
    TTF_Font* probe = Font(100, false);
    if (!probe || !Font(100, true)) {
        Log::Write("Text disabled: DejaVu fonts not found in " + fontDir.string());
        return;
    }
    lineSkipPerPoint = static_cast<float>(TTF_FontLineSkip(probe)) / 100.0f;
    ready = true;
}

SdlFonts::~SdlFonts() {
    if (regularFont) TTF_CloseFont(regularFont);
    if (boldFont) TTF_CloseFont(boldFont);
    if (fallbackFont) TTF_CloseFont(fallbackFont);
}

// At 1.164 pixels per point, a line height of 30 gives 25.77 and so 26 points. Past 512 points the
// size stops growing and DrawScale makes up the rest.
int SdlFonts::PointSize(float lineHeight) const {
    return std::min(std::max(1, static_cast<int>(std::lround(lineHeight / lineSkipPerPoint))), MaxPointSize);
}

// One font object per style, resized on demand: texts are only rendered on a cache miss, so
// switching sizes costs little, and a pulsing letter never opens the font file again.
TTF_Font* SdlFonts::Font(int pointSize, bool bold) {
    TTF_Font*& font = bold ? boldFont : regularFont;
    int& size = bold ? boldSize : regularSize;
    if (!font) {
        font = TTF_OpenFont((fontDir / FontFile(bold)).c_str(), pointSize);
        if (!font) return nullptr;
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        size = pointSize;
    }
    // The size is recorded only when the resize succeeds, so a failed one is tried again on the
    // next call.
    if (size != pointSize && TTF_SetFontSize(font, pointSize) == 0) size = pointSize;
    return font;
}

// Closing the open fallback invalidates its pointer in pieces laid out earlier, so lines must not
// be kept across this call.
void SdlFonts::AddFallback(std::filesystem::path file) {
    fallbacks.insert(fallbacks.begin(), std::move(file));
    if (fallbackFont) TTF_CloseFont(fallbackFont);
    fallbackFont = nullptr;
    fallbackTried = false;
}

void SdlFonts::SetFallbackRequest(std::function<void()> request) {
    if (FallbackFetch* fetch = Fetch()) fetch->request = std::move(request);
}

bool SdlFonts::FallbackArrived() {
    std::error_code ec;
    if (!fallbackAsked || fallbackFont || !std::filesystem::exists(fontDir / FallbackFile, ec)) return false;
    // Lets Fallback search the files again, which it otherwise does only once.
    fallbackTried = false;
    fallbackAsked = false;
    return Fallback(regularSize > 0 ? regularSize : 16) != nullptr;
}

TTF_Font* SdlFonts::Fallback(int pointSize) {
    if (!fallbackFont && !fallbackTried) {
        // Set before the search, so a miss is remembered and the disk is not searched again for
        // each piece of text.
        fallbackTried = true;
        for (const auto& file : fallbacks) {
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) continue;
            fallbackFont = TTF_OpenFont(file.c_str(), pointSize);
            if (fallbackFont) {
                TTF_SetFontHinting(fallbackFont, TTF_HINTING_LIGHT);
                fallbackSize = pointSize;
                break;
            }
        }
    }
    if (FallbackFetch* fetch = Fetch(); !fallbackFont && !fallbackAsked && fetch && fetch->request) {
        fallbackAsked = true;
        fetch->request();
    }
    if (fallbackFont && fallbackSize != pointSize && TTF_SetFontSize(fallbackFont, pointSize) == 0)
        fallbackSize = pointSize;
    return fallbackFont;
}

// One missing character moves the whole piece to the fallback, so a piece never mixes two fonts.
// With no fallback open, the DejaVu font serves anyway.
TTF_Font* SdlFonts::FontFor(const std::string& piece, int pointSize, bool bold) {
    TTF_Font* main = Font(pointSize, bold);
    if (!main) return nullptr;
    const bool ascii =
        std::all_of(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return main;
    bool lacking = false;
    for (Uint32 cp : CodePoints(piece))
        if (!TTF_GlyphIsProvided32(main, cp)) lacking = true;
    if (!lacking) return main;
    TTF_Font* other = Fallback(pointSize);
    return other ? other : main;
}

// Always returns at least one line, and an empty one for each blank line. The end of a run also
// ends a piece, so a word in two colours becomes two pieces.
std::vector<SdlFonts::Line> SdlFonts::LayOut(const std::vector<TextRun>& runs, int pointSize, bool bold, int wrap) {
    std::vector<Line> lines(1);
    int x = 0;
    auto finish = [&](Line& line) {
        line.width = 0;
        for (const Piece& p : line.pieces)
            if (!p.space) line.width = p.x + p.width;
    };
    for (const TextRun& run : runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                finish(lines.back());
                lines.emplace_back();
                x = 0;
                ++i;
                continue;
            }
            const bool space = run.text[i] == ' ';
            std::size_t j = i;
            while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space) ++j;
            Piece piece{run.text.substr(i, j - i), run.color, 0, 0, space, nullptr};
            piece.font = FontFor(piece.text, pointSize, bold);
            if (piece.font) TTF_SizeUTF8(piece.font, piece.text.c_str(), &piece.width, nullptr);
            // Must come before the `continue` below, or a skipped run of spaces would be read
            // forever.
            i = j;
            // With a wrap of 100, a word 40 wide at x 70 would end at 110 and moves down. A word
            // wider than the wrap stays whole, since at x 0 it is not moved.
            if (!space && wrap > 0 && x > 0 && x + piece.width > wrap) {
                finish(lines.back());
                lines.emplace_back();
                x = 0;
            }
            if (space && x == 0 && lines.size() > 1 && wrap > 0) continue; // no leading spaces on wrapped lines
            piece.x = x;
            x += piece.width;
            lines.back().pieces.push_back(std::move(piece));
        }
    }
    finish(lines.back());
    return lines;
}

float SdlFonts::DrawScale(float lineHeight, float lineSkip) {
    // Whole point sizes land within a few percent of the wanted height; drawing those unscaled
    // keeps the glyphs crisp and the copy fast.
    const float scale = lineSkip > 0 ? lineHeight / lineSkip : 1.0f;
    // A height of 30 over a skip of 31 is 0.97 and becomes 1; over a skip of 28 it is 1.07 and is
    // kept.
    return std::fabs(scale - 1) < 0.05f ? 1.0f : scale;
}

Vector2 SdlFonts::Measure(std::string_view text, const TextStyle& style) {
    if (!ready || text.empty()) return {0, 0};
    const int pointSize = PointSize(style.lineHeight);
    TTF_Font* font = Font(pointSize, style.bold);
    if (!font) return {0, 0};
    const std::vector<TextRun> runs = RichText::Parse(std::string(text), style.color, style.richText);
    const int skip = TTF_FontLineSkip(font);
    const int wrap = style.wrapLines > 0 ? static_cast<int>(style.wrapLines * style.lineHeight) : 0;
    const std::vector<Line> lines = LayOut(runs, pointSize, style.bold, wrap);
    int width = 1;
    for (const Line& line : lines) width = std::max(width, line.width);
    const float scale = DrawScale(style.lineHeight, static_cast<float>(skip));
    // Two lines with a skip of 28 make 56 pixels; for a line height of 30 the scale of 1.07 brings
    // that to 60.
    return {static_cast<float>(width) * scale, static_cast<float>(skip * static_cast<int>(lines.size())) * scale};
}

} // namespace zuno
