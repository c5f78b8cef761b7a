#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/render/Renderers.h"

namespace zuno {

// What every menu scene stands on: the main camera (with the listener) that keeps the menu's
// height on every screen, the background art, and the scene's tweener.
void BuildMenuBackdrop();

// A bold menu label on `go`.
TextRenderer* MenuText(GameObject* go, const std::string& text, float size, Color color,
                       TextAlign align = TextAlign::Center);

} // namespace zuno
