#pragma once
#include "platform/core/Component.h"

namespace zuno {

// A high-pass filter on the main output, carried by the main camera's object, like the low-pass one.
class AudioHighPassFilter : public Component {
public:
    AudioHighPassFilter();
    ~AudioHighPassFilter() override;
    float cutoffFrequency = 10; // Hz; 10 lets everything through

    // The first live, active and enabled one, or nullptr.
    static AudioHighPassFilter* Active();
};

} // namespace zuno
