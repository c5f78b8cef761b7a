#pragma once
#include "platform/core/Component.h"

namespace zuno {

// The play driver as the mascot sees it: the one that deals the next block. A mascot that held
// play back for a tutorial message lets it go on through this.
class PlayDriver : public Component {
public:
    virtual void Spawn() = 0;
};

} // namespace zuno
