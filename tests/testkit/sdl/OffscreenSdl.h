#pragma once
#include <memory>
#include <string>

#include "platform/backends/sdl/SdlBackend.h"

namespace zuno::testkit {

// A window of width × height on the built content that SDL draws offscreen with the software
// renderer, so frames can be read back without a display. Check Ok() before drawing: Error() says
// why it did not open.
std::unique_ptr<SdlBackend> OpenOffscreenSdl(int width, int height);

// Draws `scene` and reads the frame back (a failed read fails the test); with a name, the frame
// is also kept as <build>/shots/<saveAs> to look at.
FrameCapture DrawAndRead(SdlBackend& backend, Scene& scene, const std::string& saveAs = "");

} // namespace zuno::testkit
