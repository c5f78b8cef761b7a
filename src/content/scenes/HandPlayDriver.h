#pragma once
#include "mascot/PlayDriver.h"
#include "platform/core/Object.h"

namespace zuno {

class Hand;

// Lets a mascot deal the play scene's next block through its hand.
class HandPlayDriver : public PlayDriver {
public:
    Ref<Hand> hand;
    void Spawn() override;
};

} // namespace zuno
