#pragma once
#include "audio/EffectNames.h"
#include "audio/SoundNames.h"
#include "platform/core/Math.h"

namespace zuno {

class GameObject;

// How the game plays its sounds and effects: through the live audio manager and effect manager,
// and silently not at all when the scene has none. Sounds always play with the pitch shift on.

void PlaySound(Sound sound, Vector3 position, float volume);
// One sound of `range`, drawn from the cosmetic stream.
void PlaySound(SoundRange range, Vector3 position, float volume);
// The swoosh pair at `position`: Swoosh, then WhooshLow.
void PlaySwooshPair(Vector3 position);

// Plays `effect` at `position`, turned by `angle` degrees; the effect's object, or null.
GameObject* PlayEffect(Effect effect, Vector3 position, float angle = 0);

} // namespace zuno
