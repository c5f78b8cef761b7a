#include "platform/backends/sdl/TextTextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/backends/sdl/RichText.h"
#include "platform/core/Log.h"

namespace zuno {

namespace {
constexpr std::size_t MaxTextures = 2048;
// Texts that change (a score counting up, a message typed out) leave a texture per state; past
// this many bytes the ones no longer drawn are let go.
constexpr std::size_t MaxTextureBytes = 4u << 20;
constexpr int MaxPointSize = 512;

const char* FontFile(bool bold) { return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

std::function<void()>& FallbackRequest() {
    static std::function<void()> request;
    return request;
}

// The next code point of UTF-8 text at `i`, moving `i` past it; a broken sequence gives U+FFFD.
Uint32 NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0 || i + static_cast<std::size_t>(more) > text.size()) return 0xFFFD;
    Uint32 c = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        if ((byte(i) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    return c;
}

SDL_Color ToSdl(Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// A piece of one line: a word, a run of spaces, in one colour.
struct Piece {
    std::string text;
    Color color;
    int x = 0, width = 0;
    bool space = false;
};
struct Line {
    std::vector<Piece> pieces;
    int width = 0; // without trailing spaces
};

// Breaks the runs into lines of pieces, wrapping before a word that would pass `wrap` pixels.
std::vector<Line> LayOut(TTF_Font* font, const std::vector<TextRun>& runs, int wrap) {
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
            Piece piece{run.text.substr(i, j - i), run.color, 0, 0, space};
            TTF_SizeUTF8(font, piece.text.c_str(), &piece.width, nullptr);
            i = j;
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
} // namespace

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, std::filesystem::path fontDir)
    : renderer(renderer), fontDir(std::move(fontDir)) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Write(std::string("Text disabled: ") + TTF_GetError());
        return;
    }
    TTF_Font* probe = Font(100, false);
    if (!probe || !Font(100, true)) {
        Log::Write("Text disabled: DejaVu fonts not found in " + this->fontDir.string());
        return;
    }
    lineSkipPerPoint = static_cast<float>(TTF_FontLineSkip(probe)) / 100.0f;
    ready = true;
}

TextTextureCache::~TextTextureCache() {
    Clear();
    if (regularFont) TTF_CloseFont(regularFont);
    if (boldFont) TTF_CloseFont(boldFont);
    if (fallbackFont) TTF_CloseFont(fallbackFont);
}

void TextTextureCache::SetFallbackRequest(std::function<void()> request) { FallbackRequest() = std::move(request); }

bool TextTextureCache::Covers(TTF_Font* font, std::string_view text) const {
    for (std::size_t i = 0; i < text.size();) {
        const Uint32 c = NextCodePoint(text, i);
        if (c >= 0x20 && !TTF_GlyphIsProvided32(font, c)) return false;
    }
    return true;
}

bool TextTextureCache::OpenFallback(int pointSize) {
    const std::filesystem::path file = fontDir / FallbackFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    fallbackFont = TTF_OpenFont(file.c_str(), pointSize);
    if (!fallbackFont) return false;
    TTF_SetFontHinting(fallbackFont, TTF_HINTING_LIGHT);
    fallbackSize = pointSize;
    return true;
}

// The style's own font, or the whole fallback font for a text the style's font cannot draw.
TTF_Font* TextTextureCache::FontFor(std::string_view text, int pointSize, bool bold) {
    TTF_Font* font = Font(pointSize, bold);
    if (!font || Covers(font, text)) return font;
    if (!fallbackFont && !OpenFallback(pointSize)) {
        if (!fallbackAsked && FallbackRequest()) {
            fallbackAsked = true;
            FallbackRequest()();
        }
        return font;
    }
    if (fallbackSize != pointSize && TTF_SetFontSize(fallbackFont, pointSize) == 0) fallbackSize = pointSize;
    return fallbackFont;
}

void TextTextureCache::Clear() {
    for (auto& [key, entry] : textures) SDL_DestroyTexture(entry.texture);
    textures.clear();
    textureBytes = 0;
}

void TextTextureCache::BeginFrame() {
    ++frame;
    // Once the fallback font asked for has come, the texts drawn without it are drawn again.
    if (fallbackAsked && !fallbackFont && OpenFallback(regularSize > 0 ? regularSize : 16)) Clear();
    if (textures.size() <= MaxTextures && textureBytes <= MaxTextureBytes) return;
    // Drop what was not drawn in the last two frames (old sizes, texts that changed).
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.lastUsed + 2 < frame) {
            SDL_DestroyTexture(it->second.texture);
            textureBytes -=
                static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height) * 4;
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// One font object per style, resized on demand: texts are only rendered on a cache miss, so
// switching sizes costs little, and a pulsing letter never opens the font file again.
TTF_Font* TextTextureCache::Font(int pointSize, bool bold) {
    TTF_Font*& font = bold ? boldFont : regularFont;
    int& size = bold ? boldSize : regularSize;
    if (!font) {
        font = TTF_OpenFont((fontDir / FontFile(bold)).c_str(), pointSize);
        if (!font) return nullptr;
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        size = pointSize;
    }
    if (size != pointSize && TTF_SetFontSize(font, pointSize) == 0) size = pointSize;
    return font;
}

const TextTextureCache::Entry* TextTextureCache::Get(std::string_view text, const TextStyle& style, bool inColour) {
    if (!ready || text.empty()) return nullptr;
    const float lineHeight = style.lineHeight;
    const int pointSize =
        std::min(std::max(1, static_cast<int>(std::lround(lineHeight / lineSkipPerPoint))), MaxPointSize);
    const bool tagged = style.richText && text.find("<color=") != std::string_view::npos;
    const bool coloured = tagged || inColour;

    std::string key;
    key.reserve(text.size() + 48);
    key += text;
    key += '\x1f';
    key += std::to_string(pointSize);
    key += style.bold ? 'b' : 'r';
    key += static_cast<char>('0' + static_cast<int>(style.align));
    key += std::to_string(std::lround(style.wrapLines * 1000));
    if (coloured) {
        const SDL_Color c = ToSdl(style.color);
        key += '#' + std::to_string((c.r << 16) | (c.g << 8) | c.b);
    }
    if (auto found = textures.find(key); found != textures.end()) {
        found->second.lastUsed = frame;
        return &found->second;
    }

    TextStyle rasterStyle = style;
    if (!tagged) rasterStyle.color = inColour ? style.color.WithAlpha(1) : Color::White();
    TTF_Font* font = FontFor(text, pointSize, style.bold);
    if (!font) return nullptr;
    SDL_Texture* texture = Render(font, std::string(text), rasterStyle, lineHeight);
    if (!texture) return nullptr;
    Entry entry;
    entry.lastUsed = frame;
    entry.texture = texture;
    entry.lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    entry.tinted = !coloured;
    SDL_QueryTexture(texture, nullptr, nullptr, &entry.width, &entry.height);
    textureBytes += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
    return &textures.emplace(std::move(key), entry).first->second;
}

SDL_Texture* TextTextureCache::Render(TTF_Font* font, const std::string& text, const TextStyle& style,
                                      float lineHeight) {
    const std::vector<TextRun> runs = RichText::Parse(text, style.color, style.richText);
    const int wrap = style.wrapLines > 0 ? static_cast<int>(style.wrapLines * lineHeight) : 0;
    const std::vector<Line> lines = LayOut(font, runs, wrap);

    const int skip = TTF_FontLineSkip(font);
    int width = 1;
    for (const Line& line : lines) width = std::max(width, line.width);
    const int height = std::max(1, skip * static_cast<int>(lines.size()));
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);

    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        int left = 0;
        if (style.align == TextAlign::Center) left = (width - line.width) / 2;
        if (style.align == TextAlign::Right) left = width - line.width;
        for (const Piece& piece : line.pieces) {
            if (piece.space) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.text.c_str(), ToSdl(piece.color));
            if (!glyphs) continue;
            // Pieces never overlap, so a plain copy keeps the glyphs' own edges without darkening them.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_Rect at{left + piece.x, static_cast<int>(row) * skip, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, canvas, &at);
            SDL_FreeSurface(glyphs);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, canvas);
    SDL_FreeSurface(canvas);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

} // namespace zuno
