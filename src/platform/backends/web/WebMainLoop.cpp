#include "platform/backends/web/WebMainLoop.h"

#include <emscripten.h>

#include <utility>

namespace zuno {

namespace {
// The browser's one animation-frame loop of the page; the program never leaves it.
WebMainLoop::Frame& Current() {
    static WebMainLoop::Frame frame;
    return frame;
}

void StepOnce() {
    if (Current()) Current()();
}
} // namespace

void WebMainLoop::Run(Frame frame) {
    Current() = std::move(frame);
    // 0 frames a second: on the browser's animation frames, so the display paces the game.
    emscripten_set_main_loop(StepOnce, 0, 1);
}

} // namespace zuno
