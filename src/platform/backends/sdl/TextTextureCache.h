#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/backends/sdl/SdlFonts.h"
#include "platform/core/Math.h"
#include "platform/render/TextStyle.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zuno {

// Text rasterized with SDL2_ttf in the game's fonts (SdlFonts) at the whole point size nearest to
// the wanted line height, and drawn unscaled. Plain text is rasterized white and tinted when drawn; text
// with colour tags is rasterized in its colours and only faded when drawn.
class TextTextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        float lineHeight = 0; // the line height it was rasterized at, in texture pixels
        bool tinted = false;  // true: draw with the text colour as colour modulation
        long lastUsed = 0;    // frame number
    };

    TextTextureCache(SDL_Renderer* renderer, std::filesystem::path fontDir);
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // False when the fonts could not be opened; nothing is drawn then.
    bool Ready() const { return fontSet.Ready(); }
    // The fonts and line layout the texts are drawn with, which also measure them.
    SdlFonts& fonts() { return fontSet; }
    // Called once per frame before drawing; lets the cache forget texts no longer drawn.
    void BeginFrame();
    // The texture for `text` in `style`, or nullptr for empty text or a font failure.
    // With `inColour` the text is rendered in its style's colour (not white, to be tinted when
    // drawn), for texts whose colour stays put: drawing those needs no colour modulation.
    const Entry* Get(std::string_view text, const TextStyle& style, bool inColour = false);
    std::size_t Size() const { return textures.size(); }
    void Clear();

private:
    SDL_Texture* Render(const std::string& text, const TextStyle& style, int pointSize, float lineHeight);

    SDL_Renderer* renderer;
    SdlFonts fontSet;
    long frame = 0;
    std::unordered_map<std::string, Entry> textures;
    std::size_t textureBytes = 0;
};

} // namespace zuno
