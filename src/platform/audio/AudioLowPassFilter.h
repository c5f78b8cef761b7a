#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"

namespace zuno {

// A low-pass filter on the main output, carried by the main camera's object. While it is live,
// active and enabled, its cutoff reaches the device at the end of every frame (AudioSystem).
class AudioLowPassFilter : public Component {
public:
    float cutoffFrequency = 22000; // Hz; 22000 lets everything through

    // The current engine's first live, active and enabled one, or nullptr.
    static AudioLowPassFilter* Active();

private:
    ComponentList<AudioLowPassFilter>::Membership membership{this};
};

} // namespace zuno
