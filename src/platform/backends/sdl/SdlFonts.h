#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/sdl/RichText.h"
#include "platform/render/TextMeasure.h"

struct _TTF_Font;

namespace zuno {

// The fonts the game's texts are set in (DejaVu Sans, bold for tiles and titles), at the whole
// point size nearest to a wanted line height, and the line layout that both drawing and
// measuring use. Characters DejaVu lacks (a name in Chinese or Japanese) are set in a fallback
// font, which is opened only when a text first needs it.
class SdlFonts : public TextMeasurer {
public:
    // A piece of one line: a word or a run of spaces, in one colour and one font.
    struct Piece {
        std::string text;
        Color color;
        int x = 0, width = 0;
        bool space = false;
        _TTF_Font* font = nullptr;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0; // without trailing spaces
    };

    explicit SdlFonts(std::filesystem::path fontDir, std::vector<std::filesystem::path> fallbacks = DefaultFallbacks());
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Debian's CJK fonts, the first that is installed serves.
    static std::vector<std::filesystem::path> DefaultFallbacks();

    // False when the fonts could not be opened; nothing is drawn then.
    bool Ready() const { return ready; }
    int PointSize(float lineHeight) const;
    // A line's height per point of font size.
    float LineSkipPerPoint() const { return lineSkipPerPoint; }
    _TTF_Font* Font(int pointSize, bool bold);
    // True once a text has needed the fallback and it opened.
    bool FallbackOpen() const { return fallbackFont != nullptr; }
    // Puts `file` first among the fallbacks, to be opened when a text next needs one: where the
    // font is fetched only on demand (in a browser), once it has arrived. Texts drawn before
    // keep their empty boxes until the text cache is cleared.
    void AddFallback(std::filesystem::path file);

    // Where the fonts hold only some scripts (the browser's are cut down to keep the download
    // small), the whole font may come later as FallbackFile in the font folder: a text lacking a
    // character asks the hook once to fetch it. The hook is the current engine's.
    static constexpr const char* FallbackFile = "fallback.ttf";
    static void SetFallbackRequest(std::function<void()> request);
    // True once, in the first frame after a fetched fallback font has arrived and opened.
    bool FallbackArrived();

    // Breaks the runs into lines of pieces, wrapping before a word that would pass `wrap` pixels.
    std::vector<Line> LayOut(const std::vector<TextRun>& runs, int pointSize, bool bold, int wrap);

    // The size DrawText gives `text`: laid out at the point size, scaled to the wanted line height
    // unless that is within 5 % of it.
    Vector2 Measure(std::string_view text, const TextStyle& style) override;
    // The pixels per text pixel a drawn texture of `lineSkip` pixels a line is scaled by.
    static float DrawScale(float lineHeight, float lineSkip);

private:
    _TTF_Font* FontFor(const std::string& piece, int pointSize, bool bold);
    _TTF_Font* Fallback(int pointSize);

    std::filesystem::path fontDir;
    std::vector<std::filesystem::path> fallbacks;
    bool ready = false;
    float lineSkipPerPoint = 1.164f; // DejaVu Sans; measured at start
    _TTF_Font* regularFont = nullptr;
    _TTF_Font* boldFont = nullptr;
    int regularSize = 0, boldSize = 0;
    _TTF_Font* fallbackFont = nullptr;
    int fallbackSize = 0;
    bool fallbackTried = false;
    bool fallbackAsked = false;
};

} // namespace zuno
