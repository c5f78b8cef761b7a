/*
 * Counts each presented frame before the base class handles it, and rasterizes draw lists onto the
 * blitter.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/render/Blitter.h"

namespace zuno {

void HeadlessBackend::Present(Scene& scene) {
    ++framesPresented;
    DrawingBackend::Present(scene);
}

void HeadlessBackend::Draw(const DrawList& list) { list.Rasterize(*blitter); }

} // namespace zuno
