#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/render/TextStyle.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace zuno {

// Text rasterized with SDL2_ttf (DejaVu Sans, bold for tiles and titles) at the whole point size
// nearest to the wanted line height, and drawn unscaled. Plain text is rasterized white and tinted when drawn; text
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
    bool Ready() const { return ready; }
    // Called once per frame before drawing; lets the cache forget texts no longer drawn.
    void BeginFrame();
    // The texture for `text` in `style`, or nullptr for empty text or a font failure.
    // With `inColour` the text is rendered in its style's colour (not white, to be tinted when
    // drawn), for texts whose colour stays put: drawing those needs no colour modulation.
    const Entry* Get(std::string_view text, const TextStyle& style, bool inColour = false);
    std::size_t Size() const { return textures.size(); }
    void Clear();

    // The fonts may hold only some scripts (the browser's are cut down to keep the download
    // small). A text with a character they lack is drawn with the whole font, FallbackFile in
    // the font folder; where that file is not there yet, the hook is asked once to fetch it, and
    // the texts are drawn afresh once it has come.
    static constexpr const char* FallbackFile = "fallback.ttf";
    static void SetFallbackRequest(std::function<void()> request);

private:
    _TTF_Font* Font(int pointSize, bool bold);
    _TTF_Font* FontFor(std::string_view text, int pointSize, bool bold);
    bool Covers(_TTF_Font* font, std::string_view text) const;
    bool OpenFallback(int pointSize);
    SDL_Texture* Render(_TTF_Font* font, const std::string& text, const TextStyle& style, float lineHeight);

    SDL_Renderer* renderer;
    std::filesystem::path fontDir;
    bool ready = false;
    float lineSkipPerPoint = 1.164f; // DejaVu Sans; measured at start
    _TTF_Font* regularFont = nullptr;
    _TTF_Font* boldFont = nullptr;
    int regularSize = 0, boldSize = 0;
    _TTF_Font* fallbackFont = nullptr;
    int fallbackSize = 0;
    bool fallbackAsked = false;
    long frame = 0;
    std::unordered_map<std::string, Entry> textures;
    std::size_t textureBytes = 0;
};

} // namespace zuno
