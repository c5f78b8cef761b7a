// The speech bubble's highlight markup, as drawn: each "(" starts the highlight colour, a ")"
// after it ends it, and what is drawn is the message's own text in those colours. (A ")" with
// no "(" before it becomes a closing tag with nothing to close, which the parser draws as
// written.) Messages holding "<" may carry tags of their own and are only run for crashes.
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "mascot/SpeechBubble.h"
#include "platform/backends/sdl/RichText.h"

namespace {

// The runs the message should draw as, built character by character.
std::vector<zuno::TextRun> ExpectedRuns(const std::string& text, zuno::Color base, zuno::Color hilite) {
    std::vector<zuno::TextRun> runs;
    auto add = [&](const std::string& piece, zuno::Color color) {
        if (!runs.empty() && runs.back().color == color)
            runs.back().text += piece;
        else
            runs.push_back({piece, color});
    };
    bool open = false;
    for (const char c : text) {
        if (c == '(') {
            open = true;
        } else if (c == ')' && open) {
            open = false;
        } else if (c == ')') {
            add("</color>", base);
        } else {
            add(std::string(1, c), open ? hilite : base);
        }
    }
    return runs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    if (size < 3) return 0;
    // The first three bytes pick the highlight colour, the rest is the message.
    const Color hilite = Color::Rgb(data[0], data[1], data[2]);
    const std::string message = fuzz::Text(data + 3, size - 3);
    const Color base{0.1f, 0.1f, 0.1f, 1};

    const std::string marked = SpeechBubble::Highlight(message, hilite);
    const std::vector<TextRun> runs = RichText::Parse(marked, base);
    if (message.find('<') != std::string::npos) return 0;
    fuzz::Require(runs == ExpectedRuns(message, base, hilite), "the highlighted message draws other text or colours");
    return 0;
}
