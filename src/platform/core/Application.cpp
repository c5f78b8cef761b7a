#include "platform/core/Application.h"

#include "platform/core/Engine.h"

namespace zuno {

void Application::Quit() { Engine::Require().RequestQuit(); }

} // namespace zuno
