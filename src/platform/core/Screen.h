#pragma once

namespace zuno {

// The drawable size of the current engine's screen, in pixels.
class Screen {
public:
    static float Width();
    static float Height();
};

} // namespace zuno
