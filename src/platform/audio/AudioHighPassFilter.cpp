#include "platform/audio/AudioHighPassFilter.h"

#include "platform/audio/LiveList.h"

namespace zuno {

AudioHighPassFilter::AudioHighPassFilter() { LiveList<AudioHighPassFilter>::Add(this); }
AudioHighPassFilter::~AudioHighPassFilter() { LiveList<AudioHighPassFilter>::Remove(this); }
AudioHighPassFilter* AudioHighPassFilter::Active() { return LiveList<AudioHighPassFilter>::FirstActive(); }

} // namespace zuno
