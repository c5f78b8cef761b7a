#pragma once
#include "platform/core/Component.h"

namespace zuno {

// Where the ears are, usually on the main camera. Without one the listener stays where it was
// (the origin at first).
class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    // The first live, active and enabled one, or nullptr.
    static AudioListener* Active();
};

} // namespace zuno
