#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace zuno {

// One pooled emitter of positioned one-shot sounds; the audio manager hands it out and takes it
// back a little after its clip has finished.
class SoundEffect : public Component {
public:
    Ref<AudioSource> audioSource; // set in the emitter template

    void Awake() override;

    // Plays `clip` once at the manager's master volume × `volume`, with a random pitch of
    // 1 ± 0.2 when `pitchShift`, and returns to the pool after 1.2 × the clip's length.
    void Play(const ClipPtr& clip, float volume, bool pitchShift);
    void DoDestroy();
};

} // namespace zuno
