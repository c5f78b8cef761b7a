#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/render/Blitter.h"
#include "platform/ui/FrameDrawList.h"

namespace zuno {

void HeadlessBackend::Present(Scene& scene) {
    ++framesPresented;
    if (!blitter) return;
    FrameDrawList::Build(scene, size, drawList);
    drawList.Rasterize(*blitter);
}

} // namespace zuno
