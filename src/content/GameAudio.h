#pragma once
#include <future>

#include "audio/AudioManager.h"
#include "content/sounds/SoundSet.h"

namespace zuno {

// Makes the game's audio manager from the synthesized sound set: one looping source per music
// track (the play track first), the effect clips by sound index, and the emitter template.
// The manager marks itself to survive scene loads.
AudioManager* AddAudioManager(const SoundSet& sounds, int startTrack = SoundSet::PlayTrack);
// The same for a sound set still being synthesized: the clips are filled in when it is ready.
AudioManager* AddAudioManager(std::shared_future<SoundSet> sounds, int startTrack = SoundSet::PlayTrack);

// The sound emitter every positioned effect plays through: an audio source and its SoundEffect.
Prefab<SoundEffect> EmitterTemplate();

} // namespace zuno
