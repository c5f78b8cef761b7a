#pragma once
#include <vector>

#include "audio/AutoEnd.h"
#include "platform/core/Scene.h"

namespace zuno {

// The play scene's particle effects, by effect index:
//   0 a tile's explosion: warm sparks, a flash and an expanding ring (about 0.8 s)
//   1 its shards: small spinning pieces flung upward under gravity (turned by the caller)
//   2 the mark before the explosion: a soft glow with sparkles for the 2.5 s delay
//   3 the pulse of a placed tile: a ring of small dots expanding (about 0.4 s)
std::vector<Prefab<AutoEnd>> MakeEffectTemplates();

} // namespace zuno
