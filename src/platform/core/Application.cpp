/*
 * Forwards quitting and whether quitting is possible to the current engine.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"

namespace zuno {

void Application::Quit() { Engine::Require().RequestQuit(); }

bool Application::CanQuit() { return Engine::Require().CanQuit(); }

} // namespace zuno
