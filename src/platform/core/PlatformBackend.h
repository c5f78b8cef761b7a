#pragma once
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace zuno {

class Scene;

// The edges of the screen that a notch, rounded corners or the system's bars cover, in drawable
// pixels; controls and texts keep out of them.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const ScreenInsets&) const = default;
};

// What a backend gives the engine: input events, the window size, drawing, a quit request.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    // Feeds the input events that arrived since the last frame.
    virtual void PollEvents(InputState&) {}
    virtual bool QuitRequested() const { return false; }
    // The drawable size in pixels.
    virtual Vector2 ScreenSize() const { return {1280, 720}; }
    virtual ScreenInsets SafeInsets() const { return {}; }
    virtual void Present(Scene&) {}
};

} // namespace zuno
