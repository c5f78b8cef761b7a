#pragma once
#include <memory>
#include <string>
#include <vector>

namespace zuno {

// A mono sound in memory: float samples in -1..1 at a fixed sample rate.
// Clips never change once made, so they are shared between sources as ClipPtr.
class AudioClip {
public:
    static constexpr int DefaultSampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = DefaultSampleRate)
        : name(std::move(name)), sampleRate(sampleRate), samples(std::move(samples)) {}

    std::string name;
    int sampleRate = DefaultSampleRate;
    std::vector<float> samples;

    // Seconds of sound.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace zuno
