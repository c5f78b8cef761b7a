/*
 * Forwards each query to the engine that Engine::Require returns, keeping no values itself.
 */
#include "platform/core/Screen.h"

#include "platform/core/Engine.h"

namespace zuno {

float Screen::Width() { return Engine::Require().ScreenSize().x; }
float Screen::Height() { return Engine::Require().ScreenSize().y; }
ScreenInsets Screen::SafeInsets() { return Engine::Require().SafeInsets(); }

} // namespace zuno
