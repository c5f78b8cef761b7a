#pragma once

namespace zuno {

// What the game asks of the page around it.
class WebPage {
public:
    // Whether the browser gives the page WebGL on a real GPU. WebGL rasterized on the CPU
    // (SwiftShader, llvmpipe) is slower than SDL's own software renderer, as on the desktop.
    static bool HasGpu();
    // Notes in Module.zunoFirstFrameAt when the first frame was drawn (the page's clock, ms),
    // for the load-time figure of the browser tests.
    static void MarkFirstFrame();
};

} // namespace zuno
