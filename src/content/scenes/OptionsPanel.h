#pragma once
#include "platform/core/Math.h"

namespace zuno {

class OptionsView;
class RectTransform;
class UIManager;

struct OptionsPanelParts {
    OptionsView* view = nullptr;
    UIManager* switches = nullptr;
    // Where the options button sits, for a scene that sizes it to the screen.
    RectTransform* button = nullptr;
};

// Adds to the scene being built the options: a small "Options" button in the corner of the
// screen at `corner` (fractions of the screen, (1, 1) is the top right) and the panel that slides in from the right
// edge with the two volume sliders, the music and sound switches and "Reset progress" (with a confirmation step), on a
// canvas of its own.
OptionsPanelParts BuildOptionsPanel(Vector2 corner = {1, 1});

// The options button's size, for scenes that put controls beside it.
// A finger high (40 px) even on the smallest phone the game lays out for (320 x 480).
inline constexpr Vector2 OptionsButtonSize{200, 100};
// Its distance from the screen edges.
inline constexpr float OptionsButtonMargin = 16;

} // namespace zuno
