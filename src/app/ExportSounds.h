#pragma once
#include <string>

namespace zuno {

// Writes the synthesized sound set as WAV files into `dir`: effect_NN_name.wav for every sound
// index (effect_29_swoosh.wav) and music_0_play.wav, music_1_menu.wav. Returns false with one line in `error` on
// failure.
bool ExportSounds(const std::string& dir, std::string& error);

} // namespace zuno
