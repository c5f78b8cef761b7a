#pragma once

namespace zuno {

// Brings the audio components to the current device once per frame, after the game's own work:
// source settings and positions, the main output's filters, the listener, then the device's
// own Update. AudioDevice::UpdateEachFrame runs it at the end of every frame.
class AudioSystem {
public:
    static void Sync(float deltaSeconds);
};

} // namespace zuno
