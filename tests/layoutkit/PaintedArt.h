#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/render/Sprite.h"

namespace zuno::testkit {

// The part of each art's rectangle that its opaque pixels fill (see LayoutRules::paintedPart),
// found once per art by rasterizing it from `artDir`; the whole rectangle for art it cannot read.
std::function<Rect(const std::string& art)> PaintedPartOf(std::filesystem::path artDir);
// Each art's own width over height (see LayoutRules::artAspect); 0 for art it cannot read.
std::function<float(const std::string& art)> AspectOf(std::filesystem::path artDir);

} // namespace zuno::testkit
