/*
 * Opens a backend that needs no display, then presents one scene at a time on it and hands the
 * pixels back to the test.
 */
#include "testkit/sdl/OffscreenSdl.h"

#include <gtest/gtest.h>

#include <filesystem>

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

FrameCapture DrawAndRead(SdlBackend& backend, Scene& scene, const std::string& saveAs) {
    backend.Present(scene);
    FrameCapture frame;
    // A failed read is recorded without stopping here, so the caller still receives whatever
    // `frame` then holds.
    EXPECT_TRUE(backend.ReadPixels(frame));
    if (!saveAs.empty()) {
        const std::filesystem::path dir = std::filesystem::path(ZUNO_BINARY_DIR) / "shots";
        // An existing folder is no error, so repeated shots can share it.
        std::filesystem::create_directories(dir);
        backend.SaveScreenshot((dir / saveAs).string());
    }
    return frame;
}

} // namespace zuno::testkit
