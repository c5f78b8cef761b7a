#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"

namespace zuno {

// A high-pass filter on the main output, carried by the main camera's object, like the low-pass one.
class AudioHighPassFilter : public Component {
public:
    float cutoffFrequency = 10; // Hz; 10 lets everything through

    // The current engine's first live, active and enabled one, or nullptr.
    static AudioHighPassFilter* Active();

private:
    ComponentList<AudioHighPassFilter>::Membership membership{this};
};

} // namespace zuno
