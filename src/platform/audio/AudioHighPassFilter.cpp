/*
 * Picks the high-pass filter in force; no list counts as no filter.
 */
#include "platform/audio/AudioHighPassFilter.h"

namespace zuno {

AudioHighPassFilter* AudioHighPassFilter::Active() {
    const auto* all = ComponentList<AudioHighPassFilter>::OfCurrent();
    return all ? all->FirstActive() : nullptr;
}

} // namespace zuno
