// `make gallery`: every scene, state and screen of the layout check, drawn offscreen by the
// software renderer into build/gallery/, with an index.html contact sheet that shows each picture
// under its name beside what the check found in it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "layoutkit/LayoutCheck.h"
#include "layoutkit/LayoutStage.h"
#include "layoutkit/PaintedArt.h"
#include "testkit/BuiltContent.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace {

// Builds the copy one character at a time in a single pass, so the ampersands it writes itself are
// not escaped again. Quotes pass through unchanged: the result fits text between tags, not an
// attribute value.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    using namespace zuno;
    using namespace zuno::testkit;
    const std::filesystem::path dir = argc > 1 ? argv[1] : "gallery";
    std::filesystem::create_directories(dir);
    std::ofstream index(dir / "index.html");
    index << "<!doctype html><meta charset=utf-8><title>Zuno layout gallery</title>\n"
             "<style>body{font:14px sans-serif;background:#222;color:#eee}figure{display:inline-block;"
             "vertical-align:top;margin:8px;max-width:420px}img{max-width:400px;max-height:400px;border:1px solid #555}"
             "li{color:#f88;font-size:12px}</style>\n<h1>Zuno: every scene, state and screen</h1>\n";
    // Made once, outside the loop, so what they find out about a piece of art serves the later
    // cases too.
    const auto painted = PaintedPartOf(BuiltContentDir() / "art");
    const auto aspect = AspectOf(BuiltContentDir() / "art");
    int failed = 0, pictures = 0;
    std::string lastState;
    for (const LayoutCase& c : LayoutCases()) {
        const std::string state = c.what.scene + " " + c.what.state;
        // A heading comes out only when the scene or state differs from the case before, so cases
        // of one state must follow each other to share it.
        if (state != lastState) index << "<h2>" << Escape(state) << "</h2>\n";
        lastState = state;
        // The window first: its fonts measure the texts while the scene is built.
        auto backend = OpenOffscreenSdl(c.width, c.height);
        // Without a window the run ends at once; a stage that does not build costs just its own
        // picture and lets the loop go on.
        if (!backend->Ok()) {
            std::fprintf(stderr, "gallery: %s: %s\n", c.Name().c_str(), backend->Error().c_str());
            return 1;
        }
        std::vector<std::string> found;
        {
            LayoutStage stage(c);
            std::string why;
            if (!stage.Build(why)) {
                std::fprintf(stderr, "gallery: %s: %s\n", c.Name().c_str(), why.c_str());
                ++failed;
                continue;
            }
            // The step that follows draws into the offscreen window; the check and the screenshot
            // below both read that one frame.
            stage.World().engine().SetBackend(backend.get());
            stage.World().Step();
            LayoutRules rules;
            rules.gameArea = GameAreaOf({static_cast<float>(c.width), static_cast<float>(c.height)});
            rules.paintedPart = painted;
            rules.artAspect = aspect;
            found = CheckLayout(backend->LastDrawList(), stage.World().scene(), rules);
            const std::string file = c.Name() + ".png";
            if (!backend->SaveScreenshot((dir / file).string())) {
                std::fprintf(stderr, "gallery: cannot write %s\n", file.c_str());
                return 1;
            }
            ++pictures;
            index << "<figure><a href=\"" << file << "\"><img src=\"" << file << "\" loading=lazy></a><figcaption>"
                  << Escape(c.Name()) << "<ul>";
            for (const std::string& line : found) index << "<li>" << Escape(line) << "</li>";
            index << "</ul></figcaption></figure>\n";
            // Puts the world's own backend back while the window still exists, so the engine does
            // not keep a pointer to one that goes away at the end of this round.
            stage.World().engine().SetBackend(&stage.World().backend);
        }
    }
    std::printf("gallery: %d pictures in %s/index.html\n", pictures, dir.string().c_str());
    // What the check found is listed in the page but does not change the result: 1 stands for a
    // stage that failed to build.
    return failed ? 1 : 0;
}
