#include "platform/audio/AudioListener.h"

#include "platform/audio/LiveList.h"

namespace zuno {

AudioListener::AudioListener() { LiveList<AudioListener>::Add(this); }
AudioListener::~AudioListener() { LiveList<AudioListener>::Remove(this); }
AudioListener* AudioListener::Active() { return LiveList<AudioListener>::FirstActive(); }

} // namespace zuno
