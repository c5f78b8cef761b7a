/*
 * Builds a whole WAV file in memory, header then samples, and writes it out in one go. Failures go
 * through one helper that fills in the reason when the caller wants it.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace zuno {

namespace {

// WAV is little-endian whatever the host is, so every field is written byte by byte.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

} // namespace

bool WriteWav(const std::string& path, const AudioClip& clip, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (clip.sampleRate <= 0) return fail("clip '" + clip.name + "' has no sample rate");

    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the samples.
    PutU32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    PutU32(bytes, 16);
    PutU16(bytes, 1); // PCM
    PutU16(bytes, 1); // mono
    PutU32(bytes, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second: 44100 samples of 2 bytes give 88200.
    PutU32(bytes, static_cast<std::uint32_t>(clip.sampleRate) * 2);
    PutU16(bytes, 2);
    PutU16(bytes, 16);
    bytes += "data";
    PutU32(bytes, dataBytes);
    for (float s : clip.samples) {
        // NaN would pass through clamp unchanged, so it becomes silence, and so do infinities.
        const float clipped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps both ends in range: -1 gives -32767, 0.5 gives 16384.
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
        PutU16(bytes, static_cast<std::uint16_t>(value));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fail("cannot open '" + path + "' for writing: " + std::strerror(errno));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the check below.
    file.close();
    if (!file) return fail("cannot write '" + path + "'");
    return true;
}

} // namespace zuno
