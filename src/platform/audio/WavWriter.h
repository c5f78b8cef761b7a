#pragma once
#include <string>

#include "platform/audio/AudioClip.h"

namespace zuno {

// Writes `clip` as a 16-bit PCM mono WAV file. Samples outside -1..1 are clipped.
// Returns false with a reason in `error` (when given) if the file cannot be written.
bool WriteWav(const std::string& path, const AudioClip& clip, std::string* error = nullptr);

} // namespace zuno
