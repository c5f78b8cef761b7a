/*
 * Picks the low-pass filter in force; no list counts as no filter.
 */
#include "platform/audio/AudioLowPassFilter.h"

namespace zuno {

AudioLowPassFilter* AudioLowPassFilter::Active() {
    const auto* all = ComponentList<AudioLowPassFilter>::OfCurrent();
    return all ? all->FirstActive() : nullptr;
}

} // namespace zuno
