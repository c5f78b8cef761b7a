/*
 * Generates float samples one at a time and shapes whole buffers afterwards. Oscillators, filters
 * and envelopes carry state between calls, so each is stepped once per output sample, in order, or
 * pitch and decay come out wrong. The buffer functions work in place, and their order matters
 * because each changes what the next one measures.
 */
#include "content/sounds/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zuno::synth {

namespace {

constexpr int TableSize = 4096;
constexpr double TwoPi = 6.283185307179586;

// Built once on first use, even if several threads arrive together. The extra last entry lets Sine
// read i + 1 when i is 4095.
const std::array<float, TableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, TableSize + 1> t{};
        for (int i = 0; i <= TableSize; ++i) t[i] = static_cast<float>(std::sin(TwoPi * i / TableSize));
        return t;
    }();
    return table;
}

} // namespace

int Samples(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * Rate))); }

float NoteHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

float Sine(double cycles) {
    const auto& table = SineTable();
    const double frac = cycles - std::floor(cycles);
    // For example, 2.25 cycles leaves 0.25, which lands on entry 1024, the crest of the sine.
    const double pos = frac * TableSize;
    const int i = static_cast<int>(pos);
    const float t = static_cast<float>(pos - i);
    return table[i] + (table[i + 1] - table[i]) * t;
}

Osc::Osc(float hz, float startCycles) {
    const double start = TwoPi * startCycles, step = TwoPi * hz / Rate;
    c = std::cos(start);
    s = std::sin(start);
    stepC = std::cos(step);
    stepS = std::sin(step);
}

float Noise::Next() {
    // Xorshift never reaches zero from a nonzero state and never leaves zero, which is why the
    // constructor replaces a zero seed.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

void Svf::Set(float cutoffHz, float q) {
    // The tangent below blows up at half the sample rate, so the cutoff stops short of it. Only
    // coefficients change here, not ic1 and ic2, so callers can sweep the cutoff on every sample.
    const float fc = std::clamp(cutoffHz, 10.0f, 0.45f * Rate);
    const float g = std::tan(3.14159265f * fc / Rate);
    k = 1.0f / std::max(q, 0.05f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

void Svf::Process(float x) {
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    lp = v2;
    bp = k * v1;
    hp = x - k * v1 - v2;
}

float Saw::Next(float hz) {
    const double dt = hz / Rate;
    phase += dt;
    if (phase >= 1) phase -= 1;
    double v = 2 * phase - 1;
    // Smooths the jump of the naive saw over one sample on each side, which removes most aliasing.
    if (phase < dt) {
        const double t = phase / dt;
        // The correction runs from -1 at the wrap to 0 one step later, so the value starts near 0
        // instead of -1; the other branch brings the end of the ramp down to meet it.
        v -= t + t - t * t - 1;
    } else if (phase > 1 - dt) {
        const double t = (phase - 1) / dt;
        v -= t * t + t + t + 1;
    }
    return static_cast<float>(v);
}

Decay::Decay(float tauSeconds) : factor(std::exp(-Dt / std::max(tauSeconds, 1e-4f))) {}

void Mix(Buffer& dst, const Buffer& src, int offset, float gain) {
    for (std::size_t i = 0; i < src.size(); ++i) {
        // Signed, so a negative offset skips the start of `src` instead of wrapping to a huge
        // index.
        const long j = offset + static_cast<long>(i);
        if (j < 0) continue;
        if (j >= static_cast<long>(dst.size())) break;
        dst[static_cast<std::size_t>(j)] += gain * src[i];
    }
}

// The outermost samples are multiplied by exactly 0. Where the fades overlap in a short buffer,
// both gains apply.
void FadeEdges(Buffer& buffer, float inSeconds, float outSeconds) {
    const int n = static_cast<int>(buffer.size());
    const int in = std::min(Samples(inSeconds), n);
    const int out = std::min(Samples(outSeconds), n);
    for (int i = 0; i < in; ++i)
        buffer[i] *= 0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(in));
    for (int i = 0; i < out; ++i)
        buffer[n - 1 - i] *= 0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(out));
}

float Peak(const Buffer& buffer) {
    float peak = 0;
    for (float s : buffer) peak = std::max(peak, std::fabs(s));
    return peak;
}

float Rms(const Buffer& buffer) {
    if (buffer.empty()) return 0;
    double sum = 0;
    for (float s : buffer) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

void Normalize(Buffer& buffer, float targetRms, float maxPeak) {
    const float rms = Rms(buffer);
    const float peak = Peak(buffer);
    // Silence has no level to scale and would divide by zero.
    if (rms <= 0 || peak <= 0) return;
    // With RMS 0.1, peak 0.8 and limits 0.16 and 0.84, the gains are 1.6 and 1.05; the smaller
    // wins, so the clip stays below the target loudness.
    const float gain = std::min(targetRms / rms, maxPeak / peak);
    for (float& s : buffer) s *= gain;
}

// Runs before FadeEdges in Finish, since shifting the samples later would lift the faded ends off
// zero.
void RemoveDc(Buffer& buffer) {
    if (buffer.empty()) return;
    double sum = 0;
    for (float s : buffer) sum += s;
    const float mean = static_cast<float>(sum / static_cast<double>(buffer.size()));
    for (float& s : buffer) s -= mean;
}

} // namespace zuno::synth
