#include <algorithm>
#include <cmath>
#include <string>

#include "content/sounds/SoundSet.h"
#include "content/sounds/SoundSynth.h"

namespace zuno {

using namespace synth;

namespace {

constexpr float MusicRms = 0.1f;

// Every note ends inside the loop with a short release, so the last sample of a track is at rest
// and the loop point joins silence to a fresh downbeat: seamless without any wrap-around tail.
struct NoteSpan {
    int first, count;
};

NoteSpan Span(const Buffer& out, float start, float seconds) {
    const int first = Samples(start);
    const int last = std::min(static_cast<int>(out.size()), Samples(start + seconds));
    return {first, std::max(0, last - first)};
}

float Release(int i, int count, int releaseSamples) {
    const int left = count - 1 - i;
    if (left >= releaseSamples) return 1.0f;
    return 0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(left) / static_cast<float>(releaseSamples));
}

// A marimba-like pluck: the fundamental with a short-lived fourth partial for the mallet's knock.
void Pluck(Buffer& out, float start, float seconds, float midi, float gain, float tau) {
    const NoteSpan span = Span(out, start, seconds);
    const float hz = NoteHz(midi);
    Osc fundamental(hz), knock(hz * 3.99f), air(hz * 2.0f);
    Decay body(tau), strike(tau * 0.12f);
    const int release = Samples(0.02f);
    for (int i = 0; i < span.count; ++i) {
        const float attack = std::min(1.0f, static_cast<float>(i) / 100.0f);
        const float s = body.Next() * (fundamental.Next() + 0.08f * air.Next()) + 0.25f * strike.Next() * knock.Next();
        out[span.first + i] += gain * attack * Release(i, span.count, release) * s;
    }
}

// A soft pad note: two slightly detuned sines and an octave, swelling in and out slowly.
void Pad(Buffer& out, float start, float seconds, float midi, float gain) {
    const NoteSpan span = Span(out, start, seconds);
    const float hz = NoteHz(midi);
    Osc a(hz * 0.9983f), b(hz * 1.0017f, 0.3f), octave(hz * 2.0f, 0.6f);
    const int attack = Samples(0.45f), release = Samples(0.6f);
    for (int i = 0; i < span.count; ++i) {
        const float in = std::min(1.0f, static_cast<float>(i) / static_cast<float>(attack));
        const float swell = in * in * (3 - 2 * in);
        const float s = a.Next() + b.Next() + 0.18f * octave.Next();
        out[span.first + i] += gain * swell * Release(i, span.count, release) * s;
    }
}

// A round bass: sine with a little second and third harmonic so small speakers still carry it.
void Bass(Buffer& out, float start, float seconds, float midi, float gain) {
    const NoteSpan span = Span(out, start, seconds);
    const float hz = NoteHz(midi);
    Osc f(hz), h2(hz * 2), h3(hz * 3);
    Decay body(0.7f);
    const int release = Samples(0.04f);
    for (int i = 0; i < span.count; ++i) {
        const float attack = std::min(1.0f, static_cast<float>(i) / 220.0f);
        const float s = f.Next() + 0.3f * h2.Next() + 0.1f * h3.Next();
        out[span.first + i] += gain * attack * body.Next() * Release(i, span.count, release) * s;
    }
}

// A light shaker tap: a few milliseconds of bright noise.
void Shaker(Buffer& out, float start, float gain, Noise& noise) {
    const NoteSpan span = Span(out, start, 0.06f);
    Svf bright;
    bright.Set(7000.0f, 0.8f);
    Decay env(0.014f);
    const int release = Samples(0.01f);
    for (int i = 0; i < span.count; ++i) {
        bright.Process(noise.Next());
        const float attack = std::min(1.0f, static_cast<float>(i) / 60.0f);
        out[span.first + i] += gain * attack * env.Next() * Release(i, span.count, release) * bright.hp;
    }
}

struct Chord {
    float bass;     // root, bass register
    float pad[4];   // pad voicing
    float tones[4]; // chord tones in the melody register, low to high
};

ClipPtr FinishTrack(std::string name, Buffer samples) {
    Normalize(samples, MusicRms, SoundSet::MaxPeak);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

// Play music: 100 bpm in C major, C – Am – F – G, a bouncing marimba arpeggio over pad, bass
// and an off-beat shaker. Four bars, 9.6 s.
ClipPtr PlayMusic() {
    constexpr float beat = 0.6f, bar = 4 * beat;
    const Chord chords[4] = {
        {48, {60, 64, 67, 72}, {72, 76, 79, 84}},
        {45, {57, 60, 64, 69}, {69, 72, 76, 81}},
        {41, {57, 60, 65, 69}, {65, 69, 72, 77}},
        {43, {59, 62, 67, 71}, {67, 71, 74, 79}},
    };
    // Eighth-note patterns as chord-tone indices; -1 rests. The last bar leaves its final eighth
    // empty so the turnaround breathes before the loop starts again.
    const int patterns[4][8] = {
        {0, 1, 2, 3, 2, 1, 2, 1},
        {0, 2, 1, 3, 2, 1, 0, 1},
        {0, 1, 2, 3, 2, 3, 2, 1},
        {0, 2, 1, 3, 2, 1, 2, -1},
    };
    Buffer out(Samples(4 * bar));
    Noise noise(1000);
    for (int b = 0; b < 4; ++b) {
        const float t0 = b * bar;
        const Chord& c = chords[b];
        for (float p : c.pad) Pad(out, t0, bar + (b < 3 ? 0.5f : 0.0f), p, 0.045f);
        const float bassLine[5][3] = {{0, 0, 1.0f}, {1.5f, 0, 0.45f}, {2, 7, 0.95f}, {3, 12, 0.45f}, {3.5f, 7, 0.5f}};
        for (const auto& n : bassLine) Bass(out, t0 + n[0] * beat, n[2] * beat, c.bass + n[1], 0.30f);
        for (int e = 0; e < 8; ++e) {
            const int tone = patterns[b][e];
            if (tone < 0) continue;
            const float accent = (e % 2 == 0) ? 1.0f : 0.72f;
            const float length = std::min(0.8f, 4 * bar - (t0 + e * beat / 2));
            Pluck(out, t0 + e * beat / 2, length, c.tones[tone], 0.26f * accent, 0.22f);
        }
        for (int e = 0; e < 8; ++e) Shaker(out, t0 + e * beat / 2, e % 2 ? 0.06f : 0.025f, noise);
    }
    return FinishTrack("music-play", std::move(out));
}

// Menu music: 80 bpm, Fmaj7 – Em7 – Dm7 – Cmaj7, a slow music-box line over a warmer pad and a
// held bass. Four bars, 12 s.
ClipPtr MenuMusic() {
    constexpr float beat = 0.75f, bar = 4 * beat;
    const Chord chords[4] = {
        {41, {53, 60, 64, 69}, {77, 81, 84, 88}},
        {40, {52, 59, 62, 67}, {76, 79, 83, 86}},
        {38, {50, 57, 60, 65}, {74, 77, 81, 84}},
        {36, {48, 55, 59, 64}, {72, 76, 79, 83}},
    };
    const int patterns[4][4] = {{3, 1, 2, 0}, {2, 3, 1, 2}, {3, 2, 1, 0}, {1, 2, 0, -1}};
    Buffer out(Samples(4 * bar));
    for (int b = 0; b < 4; ++b) {
        const float t0 = b * bar;
        const Chord& c = chords[b];
        for (float p : c.pad) Pad(out, t0, bar + (b < 3 ? 0.6f : 0.0f), p, 0.055f);
        Bass(out, t0, 2.6f * beat, c.bass, 0.26f);
        Bass(out, t0 + 3 * beat, 0.9f * beat, c.bass + 7, 0.18f);
        for (int q = 0; q < 4; ++q) {
            const int tone = patterns[b][q];
            if (tone < 0) continue;
            const float length = std::min(1.4f, 4 * bar - (t0 + q * beat));
            Pluck(out, t0 + q * beat, length, c.tones[tone], 0.2f, 0.45f);
        }
    }
    return FinishTrack("music-menu", std::move(out));
}

} // namespace

std::vector<ClipPtr> SoundSet::SynthesizeMusic() { return {PlayMusic(), MenuMusic()}; }

} // namespace zuno
