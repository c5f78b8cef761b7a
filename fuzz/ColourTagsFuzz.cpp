// The colour-tag parser: runs are never empty, neighbours differ in colour, text only ever
// loses the tags themselves, text without tags comes through whole, and a colour it reads
// back from its own hex form is the same colour.
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "platform/backends/sdl/RichText.h"

namespace {

std::string Joined(const std::vector<zuno::TextRun>& runs) {
    std::string all;
    for (const auto& run : runs) all += run.text;
    return all;
}

int Channel(float value) { return static_cast<int>(value * 255.0f + 0.5f); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    const std::string text = fuzz::Text(data, size);
    const Color base{0.2f, 0.4f, 0.6f, 0.5f};

    const std::vector<TextRun> plain = RichText::Parse(text, base, false);
    fuzz::Require(Joined(plain) == text && plain.size() <= 1, "untagged parsing changed the text");

    const std::vector<TextRun> runs = RichText::Parse(text, base);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        fuzz::Require(!runs[i].text.empty(), "an empty run");
        if (i > 0) fuzz::Require(!(runs[i].color == runs[i - 1].color), "two neighbouring runs of one colour");
        fuzz::Require(runs[i].color.a <= base.a + 1e-6f, "a tag made the text more opaque than its base");
    }
    const std::string shown = Joined(runs);
    fuzz::Require(shown.size() <= text.size(), "parsing added text");
    if (text.find("<color=") == std::string::npos) fuzz::Require(shown == text, "text without tags changed");

    // The hex reader against its own output.
    Color colour;
    if (RichText::ParseHexColor(text, colour)) {
        char hex[10];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", Channel(colour.r), Channel(colour.g), Channel(colour.b),
                      Channel(colour.a));
        Color again;
        fuzz::Require(RichText::ParseHexColor(hex, again) && again == colour, "a colour did not survive its hex form");
    }
    return 0;
}
