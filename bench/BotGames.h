#pragma once
#include "platform/core/Engine.h"

namespace zuno {

// Loads the play scene as the desktop shows it (the shipped word list, the mascot and the
// decorations) in `engine` and lets the bot play until it has placed `blocks` blocks or the game
// is over. Returns how many it placed.
int PlayDesktopGame(Engine& engine, int blocks);

} // namespace zuno
