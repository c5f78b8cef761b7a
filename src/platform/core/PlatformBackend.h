#pragma once
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace zuno {

class Scene;

// What a backend gives the engine: input events, the window size, drawing, a quit request.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    // Feeds the input events that arrived since the last frame.
    virtual void PollEvents(InputState&) {}
    virtual bool QuitRequested() const { return false; }
    // The drawable size in pixels.
    virtual Vector2 ScreenSize() const { return {1280, 720}; }
    virtual void Present(Scene&) {}
};

} // namespace zuno
