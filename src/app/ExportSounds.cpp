/*
 * Synthesizes the game's sounds and writes them to a folder as WAV files, effects first and then
 * music. It stops at the first file that fails, with the reason in `error`, and leaves those
 * already written.
 */
#include "app/ExportSounds.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "audio/SoundNames.h"
#include "content/sounds/SoundSet.h"
#include "platform/audio/WavWriter.h"

namespace zuno {

bool ExportSounds(const std::string& dir, std::string& error) {
    // With an error code the call reports failure without throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "zuno: cannot create the folder " + dir + ": " + ec.message();
        return false;
    }
    const SoundSet set = SoundSet::Synthesize();
    auto write = [&](const std::string& name, const AudioClip& clip) {
        std::string why;
        if (WriteWav((std::filesystem::path(dir) / name).string(), clip, &why)) return true;
        error = "zuno: " + why;
        return false;
    };
    for (std::size_t i = 0; i < set.effects.size() && i < SoundNames.size(); ++i) {
        const std::string_view sound = SoundNames[i];
        char name[64];
        // The name is a string_view with no promised terminator, so its length is passed too;
        // index 3 prints as 03.
        std::snprintf(name, sizeof name, "effect_%02zu_%.*s.wav", i, static_cast<int>(sound.size()), sound.data());
        if (!write(name, *set.effects[i])) return false;
    }
    const char* trackNames[] = {"music_0_play.wav", "music_1_menu.wav"};
    for (std::size_t i = 0; i < set.music.size() && i < 2; ++i)
        if (!write(trackNames[i], *set.music[i])) return false;
    return true;
}

} // namespace zuno
