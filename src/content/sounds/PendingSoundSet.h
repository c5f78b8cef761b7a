#pragma once
#include <future>

#include "audio/AudioManager.h"
#include "content/sounds/SoundSet.h"

namespace zuno {

// Hands the sound set to the audio manager on its object once the worker thread synthesizing it
// is done, so the first scene shows without waiting for the sounds. Until then effects are
// silent and the music starts when its track arrives.
class PendingSoundSet : public Component {
public:
    std::shared_future<SoundSet> sounds;

    void Update() override;
};

} // namespace zuno
