#include "testkit/sdl/OffscreenSdl.h"

#include "testkit/BuiltContent.h"

namespace zuno::testkit {

std::unique_ptr<SdlBackend> OpenOffscreenSdl(int width, int height) {
    SdlOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.software = true;
    // Nothing is shown, so no frame waits for a display's refresh.
    options.vsync = false;
    return std::make_unique<SdlBackend>(BuiltContentDir(), options);
}

} // namespace zuno::testkit
