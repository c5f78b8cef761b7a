/*
 * Turns a string with colour tags into a list of coloured runs in one pass from left to right.
 * Plain characters gather in a pending piece, and each recognised tag flushes that piece in the
 * colour in force before switching to the next. The hex parser decides whether an opening tag
 * counts as one.
 */
#include "platform/backends/sdl/RichText.h"

namespace zuno {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Empty pieces are dropped and a piece in the last run's colour joins that run, so neighbouring
// runs differ in colour.
void Append(std::vector<TextRun>& runs, const std::string& piece, Color color) {
    if (piece.empty()) return;
    if (!runs.empty() && runs.back().color == color)
        runs.back().text += piece;
    else
        runs.push_back({piece, color});
}
} // namespace

bool RichText::ParseHexColor(const std::string& hex, Color& out) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return false;
    int channels[4] = {0, 0, 0, 255};
    // Each step reads one pair of digits after the '#': "#FF8000" gives 255, 128, 0 and keeps the
    // preset alpha of 255.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i + 1]), lo = HexDigit(hex[i + 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = hi * 16 + lo;
    }
    out = Color::Rgb(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

std::vector<TextRun> RichText::Parse(const std::string& text, Color baseColor, bool tags) {
    std::vector<TextRun> runs;
    if (!tags) {
        Append(runs, text, baseColor);
        return runs;
    }
    static const std::string open = "<color=", close = "</color>";
    Color current = baseColor;
    bool inTag = false;
    std::size_t i = 0;
    std::string pending;
    while (i < text.size()) {
        if (inTag && text.compare(i, close.size(), close) == 0) {
            Append(runs, pending, current);
            pending.clear();
            current = baseColor;
            inTag = false;
            i += close.size();
            continue;
        }
        if (text.compare(i, open.size(), open) == 0) {
            const std::size_t end = text.find('>', i);
            Color tagColor;
            if (end != std::string::npos &&
                ParseHexColor(text.substr(i + open.size(), end - i - open.size()), tagColor)) {
                Append(runs, pending, current);
                pending.clear();
                current = tagColor.WithAlpha(tagColor.a * baseColor.a);
                inTag = true;
                i = end + 1;
                continue;
            }
        }
        // An opening tag with a bad colour falls through to here: its '<' becomes text and the
        // scan resumes one character later.
        pending += text[i++];
    }
    Append(runs, pending, current);
    return runs;
}

} // namespace zuno
