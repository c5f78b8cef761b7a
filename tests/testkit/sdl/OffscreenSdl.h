#pragma once
#include <memory>

#include "platform/backends/sdl/SdlBackend.h"

namespace zuno::testkit {

// A window of width × height on the built content that SDL draws offscreen with the software
// renderer, so frames can be read back without a display. Check Ok() before drawing: Error() says
// why it did not open.
std::unique_ptr<SdlBackend> OpenOffscreenSdl(int width, int height);

} // namespace zuno::testkit
