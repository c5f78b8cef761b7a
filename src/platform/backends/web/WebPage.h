#pragma once
#include <string>

namespace zuno {

// What the game asks of the page around it.
class WebPage {
public:
    // Whether the browser gives the page WebGL on a real GPU. WebGL rasterized on the CPU
    // (SwiftShader, llvmpipe) is slower than SDL's own software renderer, as on the desktop.
    static bool HasGpu();
    // Notes in Module.zunoFirstFrameAt when the first frame was drawn (the page's clock, ms),
    // for the load-time figure of the browser tests, and takes the loading screen away.
    static void MarkFirstFrame();
    // Fetches the site's font for other scripts into `path` of the page's file system, in the
    // background; the text cache picks it up from there.
    static void FetchFallbackFont(const std::string& path);
    // A short vibration, where the browser has navigator.vibrate (and allows it).
    static void Vibrate(int milliseconds);
    // Puts `text` on the system clipboard (navigator.clipboard.writeText); a page the browser
    // does not let write there copies nothing, silently.
    static void CopyText(const std::string& text);
    // Whether the player asked the system for less motion (prefers-reduced-motion).
    static bool PrefersReducedMotion();
    // The page's origin ("https://host:port"), where its own services are; empty when the page
    // has none that can be asked (a file opened from disk).
    static std::string Origin();
};

} // namespace zuno
