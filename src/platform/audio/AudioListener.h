#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"

namespace zuno {

// Where the ears are, usually on the main camera. Without one the listener stays where it was
// (the origin at first).
class AudioListener : public Component {
public:
    // The current engine's first live, active and enabled one, or nullptr.
    static AudioListener* Active();

private:
    ComponentList<AudioListener>::Membership membership{this};
};

} // namespace zuno
