#pragma once
#include "platform/core/PlatformBackend.h"

namespace zuno {

// The drawable size of the current engine's screen, in pixels.
class Screen {
public:
    static float Width();
    static float Height();
    // The edges a notch or the system's bars cover; layouts keep controls and texts inside.
    static ScreenInsets SafeInsets();
};

} // namespace zuno
