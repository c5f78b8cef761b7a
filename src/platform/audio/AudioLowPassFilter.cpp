#include "platform/audio/AudioLowPassFilter.h"

#include "platform/audio/LiveList.h"

namespace zuno {

AudioLowPassFilter::AudioLowPassFilter() { LiveList<AudioLowPassFilter>::Add(this); }
AudioLowPassFilter::~AudioLowPassFilter() { LiveList<AudioLowPassFilter>::Remove(this); }
AudioLowPassFilter* AudioLowPassFilter::Active() { return LiveList<AudioLowPassFilter>::FirstActive(); }

} // namespace zuno
