#pragma once
#include "platform/core/Component.h"

namespace zuno {

// A low-pass filter on the main output, carried by the main camera's object. While it is live,
// active and enabled, its cutoff reaches the device at the end of every frame (AudioSystem).
class AudioLowPassFilter : public Component {
public:
    AudioLowPassFilter();
    ~AudioLowPassFilter() override;
    float cutoffFrequency = 22000; // Hz; 22000 lets everything through

    // The first live, active and enabled one, or nullptr.
    static AudioLowPassFilter* Active();
};

} // namespace zuno
