#pragma once
#include <vector>

#include "audio/AutoEnd.h"
#include "audio/EffectNames.h"
#include "platform/core/Scene.h"

namespace zuno {

// The play scene's particle effects, by effect index (audio/EffectNames.h):
//   Explosion a tile's explosion: warm sparks, a flash and an expanding ring (about 0.8 s)
//   Shards    its shards: small spinning pieces flung upward under gravity (turned by the caller)
//   Mark      the mark before the explosion: a soft glow with sparkles for the 2.5 s delay
//   Pulse     the pulse of a placed tile: a ring of small dots expanding (about 0.4 s)
std::vector<Prefab<AutoEnd>> MakeEffectTemplates();

} // namespace zuno
