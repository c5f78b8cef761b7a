#pragma once

namespace zuno {

// What the game asks of the page around it.
class WebPage {
public:
    // Whether the browser gives the page WebGL; without it SDL draws in software.
    static bool HasWebGl();
    // Notes in Module.zunoFirstFrameAt when the first frame was drawn (the page's clock, ms),
    // for the load-time figure of the browser tests.
    static void MarkFirstFrame();
};

} // namespace zuno
