#pragma once
#include "app/Options.h"

namespace zuno {

// The game in a browser page: the same scenes as on the desktop, drawn by SDL on the page's
// canvas, stepped once per animation frame, with the preferences kept in the browser. Starts
// once the player's stored folder has loaded; never returns.
int RunWeb(const Options& options);

} // namespace zuno
