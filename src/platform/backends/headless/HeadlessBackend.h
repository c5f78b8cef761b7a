#pragma once
#include "platform/core/Engine.h"

namespace zuno {

// No window and no drawing: the screen is a fixed size and input comes from whoever feeds the
// engine's InputState (tests, the autoplay bot).
class HeadlessBackend : public PlatformBackend {
public:
    explicit HeadlessBackend(Vector2 screenSize = {1280, 720}) : size(screenSize) {}
    Vector2 ScreenSize() const override { return size; }
    void Present(Scene&) override { ++framesPresented; }

    Vector2 size;
    long framesPresented = 0;
};

} // namespace zuno
