/*
 * Picks the listener in force; no list counts as no listener.
 */
#include "platform/audio/AudioListener.h"

namespace zuno {

AudioListener* AudioListener::Active() {
    const auto* all = ComponentList<AudioListener>::OfCurrent();
    return all ? all->FirstActive() : nullptr;
}

} // namespace zuno
