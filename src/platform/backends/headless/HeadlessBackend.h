#pragma once
#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/ui/FrameDrawList.h"

namespace zuno {

class Blitter;

// No window and no drawing: the screen is a fixed size and input comes from whoever feeds the
// engine's InputState (tests, the autoplay bot). Given a blitter, it builds each frame's draw
// list as a windowed backend does and hands it over, so tests can read what a frame shows.
class HeadlessBackend : public DrawingBackend {
public:
    explicit HeadlessBackend(Vector2 screenSize = {1280, 720}) : size(screenSize) {}
    Vector2 ScreenSize() const override { return size; }
    void Present(Scene& scene) override;

    Vector2 size;
    long framesPresented = 0;
    Blitter* blitter = nullptr; // none: no draw list is built

protected:
    bool Draws() const override { return blitter != nullptr; }
    void Draw(const DrawList& list) override;
};

} // namespace zuno
