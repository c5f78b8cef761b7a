#pragma once
#include <vector>

#include "audio/SoundNames.h"
#include "platform/audio/AudioClip.h"

namespace zuno {

// The game's sounds, synthesized at start-up from code: the effect clips by sound index, each
// named after its sound (audio/SoundNames.h), and the two looping music tracks. The same call
// always yields the same samples.
class SoundSet {
public:
    static constexpr int EffectCount = SoundCount;
    static constexpr int PlayTrack = 0;
    static constexpr int MenuTrack = 1;

    // Effects peak at about -1.5 dBFS at most and sit near one loudness; music a little lower.
    static constexpr float MaxPeak = 0.84f;

    std::vector<ClipPtr> effects; // sound index → clip
    std::vector<ClipPtr> music;   // PlayTrack, MenuTrack

    static SoundSet Synthesize();

    static std::vector<ClipPtr> SynthesizeEffects();
    static std::vector<ClipPtr> SynthesizeMusic();
};

} // namespace zuno
