/*
 * Relays each spawn request to the hand.
 */
#include "content/scenes/HandPlayDriver.h"

#include "play/Hand.h"

namespace zuno {

void HandPlayDriver::Spawn() {
    // A null hand drops the request silently.
    if (Hand* h = hand.Get()) h->Spawn();
}

} // namespace zuno
