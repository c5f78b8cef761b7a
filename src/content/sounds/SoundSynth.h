#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

// Small building blocks for the synthesized sounds and music: oscillators, noise, filters,
// envelopes and level tools. Everything is deterministic for a given seed.
namespace zuno::synth {

inline constexpr int Rate = AudioClip::DefaultSampleRate;
inline constexpr float Dt = 1.0f / static_cast<float>(Rate);

using Buffer = std::vector<float>;

int Samples(float seconds);
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);
// sin(2π · cycles) from a table; only the fractional part of `cycles` matters.
float Sine(double cycles);

// A sine oscillator at a fixed frequency: a rotating phasor, a few multiplications per sample,
// which keeps the long music tracks cheap. Doubles keep the drift far below hearing.
class Osc {
public:
    explicit Osc(float hz, float startCycles = 0);
    float Next() {
        const double v = s;
        const double nc = c * stepC - s * stepS;
        s = c * stepS + s * stepC;
        c = nc;
        return static_cast<float>(v);
    }

private:
    double c, s, stepC, stepS;
};

// White noise in -1..1 from a fixed seed (xorshift32).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Next();
    // A uniform value in 0..1.
    float Unit() { return 0.5f * (Next() + 1.0f); }

private:
    std::uint32_t state;
};

// A state-variable filter (trapezoidal form) giving low-, band- and high-pass at once.
// The band-pass output is normalised to unity gain at the centre frequency.
class Svf {
public:
    void Set(float cutoffHz, float q);
    void Process(float x);
    float lp = 0, bp = 0, hp = 0;

private:
    float a1 = 0, a2 = 0, a3 = 0, k = 1;
    float ic1 = 0, ic2 = 0;
};

// Band-limited sawtooth (PolyBLEP), the buzzy source behind the voice sounds.
class Saw {
public:
    float Next(float hz);

private:
    double phase = 0;
};

// exp(-t / tau) as a running product, one step per sample.
class Decay {
public:
    explicit Decay(float tauSeconds);
    float Next() {
        const float v = value;
        value *= factor;
        return v;
    }

private:
    float value = 1;
    float factor;
};

// Mixes `src` into `dst` at sample `offset`, growing nothing: what falls past the end is dropped.
void Mix(Buffer& dst, const Buffer& src, int offset, float gain);
// Raised-cosine fades at both ends so no clip starts or stops with a click.
void FadeEdges(Buffer& buffer, float inSeconds, float outSeconds);
float Peak(const Buffer& buffer);
float Rms(const Buffer& buffer);
// Scales to `targetRms`, then down further if the peak would pass `maxPeak`.
void Normalize(Buffer& buffer, float targetRms, float maxPeak);
// Removes a constant offset so a sound ends where it starts, at rest.
void RemoveDc(Buffer& buffer);

} // namespace zuno::synth
