#pragma once
#include <functional>

namespace zuno {

// The browser owns the page's loop: the game gives it one frame at a time. Run hands `frame`
// to the browser, which calls it once per animation frame for as long as the page lives.
class WebMainLoop {
public:
    using Frame = std::function<void()>;
    // Never returns to its caller: the caller's stack stays in place for the page's life, but
    // anything the frames use is better owned by `frame` itself.
    static void Run(Frame frame);
};

} // namespace zuno
