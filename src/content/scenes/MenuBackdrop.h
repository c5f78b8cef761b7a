#pragma once

namespace zuno {

// What every menu scene stands on: the main camera (with the listener) that keeps the menu's
// height on every screen, the background art, and the scene's tweener.
void BuildMenuBackdrop();

} // namespace zuno
