/*
 * Turns styled text into SDL textures and keeps them for reuse while the text and its look stay
 * the same. Get builds a key and looks it up; on a miss Render lays the text out with the font
 * set, copies each piece onto one canvas and uploads it. BeginFrame advances the frame number that
 * Get stamps on entries, and uses it to decide what to drop. An entry's texture is destroyed when
 * it is dropped or the cache is cleared, so its pointer should not be kept across frames.
 */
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

// Clamps before the cast so that values outside 0 to 1 cannot wrap; 0.5 becomes 128. Alpha is
// fixed at 255, so fading a text changes neither its key nor its texture.
SDL_Color ToSdl(Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}
} // namespace

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, std::filesystem::path fontDir)
    : renderer(renderer), fontSet(std::move(fontDir)) {}

TextTextureCache::~TextTextureCache() { Clear(); }

void TextTextureCache::Clear() {
    for (auto& [key, entry] : textures) SDL_DestroyTexture(entry.texture);
    textures.clear();
    textureBytes = 0;
}

void TextTextureCache::BeginFrame() {
    ++frame;
    // Texts drawn before the fallback font arrived showed empty boxes: draw them afresh.
    if (fontSet.FallbackArrived()) Clear();
    if (textures.size() <= MaxTextures && textureBytes <= MaxTextureBytes) return;
    // Drop what was not drawn in the last two frames (old sizes, texts that changed).
    for (auto it = textures.begin(); it != textures.end();) {
        // In frame 10 an entry last used in frame 7 goes, and one used in frame 8 stays.
        if (it->second.lastUsed + 2 < frame) {
            SDL_DestroyTexture(it->second.texture);
            // Must match the sum Get adds for a new entry, or the running total drifts.
            textureBytes -=
                static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height) * 4;
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

const TextTextureCache::Entry* TextTextureCache::Get(std::string_view text, const TextStyle& style, bool inColour) {
    if (!Ready() || text.empty()) return nullptr;
    const float lineHeight = style.lineHeight;
    const int pointSize = fontSet.PointSize(lineHeight);
    const bool tagged = style.richText && text.find("<color=") != std::string_view::npos;
    const bool coloured = tagged || inColour;

    std::string key;
    key.reserve(text.size() + 48);
    key += text;
    // Keeps the text apart from the size: without it "1" at 12 points and "11" at 2 points would
    // both begin with "112".
    key += '\x1f';
    // Line heights that round to the same point size share a texture: at 1.164 pixels per point,
    // 30 and 30.5 both give 26.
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
    // Plain text is rasterized white and its key holds no colour, so one texture serves every
    // colour. Tagged text keeps the style's colour, which Parse is given along with the tags.
    if (!tagged) rasterStyle.color = inColour ? style.color.WithAlpha(1) : Color::White();
    SDL_Texture* texture = Render(std::string(text), rasterStyle, pointSize, lineHeight);
    // A failure is not stored, so the next call with this text tries again.
    if (!texture) return nullptr;
    Entry entry;
    entry.lastUsed = frame;
    entry.texture = texture;
    // The font's own line skip, not the height asked for. Render has just used this font, so it is
    // open.
    entry.lineHeight = static_cast<float>(TTF_FontLineSkip(fontSet.Font(pointSize, style.bold)));
    entry.tinted = !coloured;
    SDL_QueryTexture(texture, nullptr, nullptr, &entry.width, &entry.height);
    textureBytes += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
    return &textures.emplace(std::move(key), entry).first->second;
}

SDL_Texture* TextTextureCache::Render(const std::string& text, const TextStyle& style, int pointSize,
                                      float lineHeight) {
    TTF_Font* font = fontSet.Font(pointSize, style.bold);
    if (!font) return nullptr;
    const std::vector<TextRun> runs = RichText::Parse(text, style.color, style.richText);
    const int wrap = style.wrapLines > 0 ? static_cast<int>(style.wrapLines * lineHeight) : 0;
    const std::vector<SdlFonts::Line> lines = fontSet.LayOut(runs, pointSize, style.bold, wrap);

    const int skip = TTF_FontLineSkip(font);
    // A text of spaces alone has lines of width 0, and the canvas needs at least one pixel.
    int width = 1;
    for (const SdlFonts::Line& line : lines) width = std::max(width, line.width);
    const int height = std::max(1, skip * static_cast<int>(lines.size()));
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);

    for (std::size_t row = 0; row < lines.size(); ++row) {
        const SdlFonts::Line& line = lines[row];
        int left = 0;
        if (style.align == TextAlign::Center) left = (width - line.width) / 2;
        if (style.align == TextAlign::Right) left = width - line.width;
        for (const SdlFonts::Piece& piece : line.pieces) {
            // LayOut has already counted the spaces in the x of the pieces after them.
            if (piece.space || !piece.font) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), ToSdl(piece.color));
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
