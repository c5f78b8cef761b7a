#include "content/sounds/SoundSet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/sounds/SoundSynth.h"

namespace zuno {

using namespace synth;

namespace {

// Loudness the effects are matched to; short clicks end up lower because their peak caps them.
constexpr float EffectRms = 0.16f;

ClipPtr Finish(std::string name, Buffer samples, float fadeIn, float fadeOut, float rmsTrim = 1.0f) {
    RemoveDc(samples);
    FadeEdges(samples, fadeIn, fadeOut);
    Normalize(samples, EffectRms * rmsTrim, SoundSet::MaxPeak);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

// Airy whoosh: noise through a band-pass that rises as the sound swells and passes.
Buffer Swoosh() {
    const int n = Samples(0.42f);
    Buffer out(n);
    Noise noise(29);
    Svf band, air;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float cutoff = 400.0f * std::pow(10.0f, t); // 400 Hz → 4 kHz
        band.Set(cutoff, 2.2f);
        air.Set(cutoff * 2.2f, 0.7f);
        const float x = noise.Next();
        band.Process(x);
        air.Process(x);
        const float swell = std::pow(std::sin(3.14159265f * std::pow(t, 0.75f)), 2.0f);
        out[i] = swell * (band.bp + 0.12f * air.bp);
    }
    return out;
}

// The soft low layer under the swoosh: a muffled puff with a gentle thump.
Buffer LowWhoosh() {
    const int n = Samples(0.36f);
    Buffer out(n);
    Noise noise(9);
    Svf low;
    double phase = 0;
    Decay thump(0.09f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * Dt;
        const float u = t / 0.36f;
        low.Set(180.0f + 500.0f * std::sin(3.14159265f * u), 0.8f);
        low.Process(noise.Next());
        const float puff = std::pow(std::sin(3.14159265f * std::pow(u, 0.6f)), 2.0f);
        phase += (55.0f + 45.0f * std::exp(-t / 0.05f)) * Dt;
        const float body = std::min(1.0f, t / 0.012f) * thump.Next();
        out[i] = 0.9f * puff * low.lp + 0.6f * body * Sine(phase);
    }
    return out;
}

// A short wooden click: a damped knock with one bright mode and a tiny contact transient.
Buffer Click(float hz, std::uint32_t seed) {
    const int n = Samples(0.075f);
    Buffer out(n);
    Noise noise(seed);
    Svf contact;
    contact.Set(hz * 2.2f, 1.2f);
    Decay body(0.011f), bright(0.005f), wood(0.022f), tick(0.0015f);
    for (int i = 0; i < n; ++i) {
        const double t = i * static_cast<double>(Dt);
        contact.Process(noise.Next());
        const float attack = std::min(1.0f, static_cast<float>(i) / 20.0f);
        out[i] = attack * (body.Next() * Sine(hz * t) + 0.35f * bright.Next() * Sine(hz * 2.71 * t) +
                           0.45f * wood.Next() * Sine(hz * 0.43 * t)) +
                 0.35f * tick.Next() * contact.bp;
    }
    return out;
}

// A bell: inharmonic partials that die away faster the higher they are.
Buffer Bell(float hz, float seconds, float brightness) {
    const int n = Samples(seconds);
    Buffer out(n);
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float levels[] = {1.0f, 0.45f * brightness, 0.22f * brightness, 0.10f * brightness};
    Decay decays[] = {Decay(seconds * 0.38f), Decay(seconds * 0.16f), Decay(seconds * 0.08f), Decay(seconds * 0.04f)};
    for (int i = 0; i < n; ++i) {
        const double t = i * static_cast<double>(Dt);
        float v = 0;
        for (int p = 0; p < 4; ++p) v += levels[p] * decays[p].Next() * Sine(hz * ratios[p] * t);
        out[i] = std::min(1.0f, static_cast<float>(i) / 40.0f) * v;
    }
    return out;
}

// The explosion body: a rounded pop, noise whose brightness falls quickly, over a low knock.
Buffer Burst() {
    const int n = Samples(0.45f);
    Buffer out(n);
    Noise noise(8);
    Svf tone;
    Decay airEnv(0.09f), knockEnv(0.07f);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * Dt;
        tone.Set(250.0f + 2600.0f * std::exp(-t / 0.06f), 0.7f);
        tone.Process(noise.Next());
        phase += (60.0f + 120.0f * std::exp(-t / 0.03f)) * Dt;
        const float attack = std::min(1.0f, t / 0.004f);
        out[i] = attack * (0.9f * airEnv.Next() * tone.lp + 0.7f * knockEnv.Next() * Sine(phase));
    }
    return out;
}

// A soft mallet note (sine with a quick woody overtone), used for the melodic effects.
Buffer Mallet(float hz, float seconds, float decay) {
    const int n = Samples(seconds);
    Buffer out(n);
    Decay body(decay), overtone(decay * 0.18f);
    for (int i = 0; i < n; ++i) {
        const double t = i * static_cast<double>(Dt);
        const float attack = std::min(1.0f, static_cast<float>(i) / 80.0f);
        out[i] = attack * (body.Next() * (Sine(hz * t) + 0.12f * Sine(2 * hz * t)) +
                           0.3f * overtone.Next() * Sine(3.98 * hz * t));
    }
    return out;
}

// Game over: a gentle three-note fall, G5 – E5 – C5, the last one left to ring.
Buffer GameOver() {
    Buffer out(Samples(1.7f));
    Mix(out, Mallet(NoteHz(79), 0.6f, 0.22f), 0, 0.8f);
    Mix(out, Mallet(NoteHz(76), 0.6f, 0.22f), Samples(0.3f), 0.8f);
    Mix(out, Mallet(NoteHz(72), 1.1f, 0.45f), Samples(0.6f), 0.9f);
    Mix(out, Mallet(NoteHz(60), 1.1f, 0.45f), Samples(0.6f), 0.35f);
    return out;
}

// "Very nice": a quick rising major arpeggio of bells with a scatter of high sparkles.
Buffer Cheer() {
    Buffer out(Samples(1.0f));
    const float notes[] = {72, 76, 79, 84, 88};
    for (int k = 0; k < 5; ++k)
        Mix(out, Bell(NoteHz(notes[k]), k == 4 ? 0.8f : 0.45f, 0.5f), Samples(0.065f * k), k == 4 ? 0.8f : 0.6f);
    Noise pick(28);
    for (int k = 0; k < 9; ++k) {
        const float at = 0.12f + 0.07f * k + 0.03f * pick.Unit();
        const float hz = 3000.0f + 3500.0f * pick.Unit();
        Mix(out, Bell(hz, 0.18f, 0.2f), Samples(at), 0.12f);
    }
    return out;
}

// Vowel formants (F1, F2, F3 in Hz), raised a little for a small, cute voice.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel A{1000, 1450, 3200}, E{600, 2300, 3300}, I{380, 3000, 3700}, O{560, 1000, 3000}, U{420, 900, 2900};

struct VoiceShape {
    float seconds;
    float f0From, f0To;  // pitch glide in Hz
    Vowel from, to;      // formant glide
    float consonant = 0; // length in s of a soft noise onset (t/s-like), 0 for none
    float nasal = 0;     // length in s of a muted m/b-like onset
};

// A formant-synthesised syllable: a buzzy source through three vowel resonances.
Buffer Voice(const VoiceShape& v, std::uint32_t seed) {
    const int n = Samples(v.seconds + v.consonant);
    const int onset = Samples(v.consonant);
    Buffer out(n);
    Noise noise(seed);
    Saw source;
    Svf f1, f2, f3, hiss;
    hiss.Set(5200.0f, 1.5f);
    const int voiced = n - onset;
    for (int i = 0; i < n; ++i) {
        if (i < onset) {
            const float u = static_cast<float>(i) / static_cast<float>(onset);
            hiss.Process(noise.Next());
            out[i] = 0.35f * std::sin(3.14159265f * u) * hiss.bp;
            continue;
        }
        const int j = i - onset;
        const float u = static_cast<float>(j) / static_cast<float>(voiced);
        const float glide = u * u * (3 - 2 * u);
        const float vibrato = 1.0f + 0.012f * std::sin(6.2831853f * 7.0f * static_cast<float>(j) * Dt);
        const float hz = (v.f0From + (v.f0To - v.f0From) * glide) * vibrato;
        const float t = static_cast<float>(j) * Dt;
        const float closed = v.nasal > 0 ? std::min(1.0f, t / v.nasal) : 1.0f; // lips opening
        f1.Set((v.from.f1 + (v.to.f1 - v.from.f1) * glide) * (0.55f + 0.45f * closed), 7.0f);
        f2.Set((v.from.f2 + (v.to.f2 - v.from.f2) * glide) * (0.7f + 0.3f * closed), 9.0f);
        f3.Set(v.from.f3 + (v.to.f3 - v.from.f3) * glide, 10.0f);
        const float x = source.Next(hz) + 0.04f * noise.Next();
        f1.Process(x);
        f2.Process(x);
        f3.Process(x);
        const float env = std::min(1.0f, t / 0.008f) * (0.4f + 0.6f * closed) *
                          (0.5f + 0.5f * std::cos(3.14159265f * std::max(0.0f, (u - 0.7f) / 0.3f)));
        out[i] = env * (f1.bp + 0.7f * f2.bp * closed + 0.3f * f3.bp);
    }
    return out;
}

// Sixteen different syllables for the mascot's babble: vowel, pitch, glide, length and onset vary.
std::vector<VoiceShape> BabbleShapes() {
    const Vowel vowels[] = {A, E, I, O, U};
    std::vector<VoiceShape> shapes;
    for (int k = 0; k < 16; ++k) {
        const Vowel from = vowels[k % 5];
        const Vowel to = vowels[(k * 3 + 1) % 5];
        const float f0 = 400.0f + 30.0f * static_cast<float>((k * 7) % 9);
        const float bend = (k % 3 == 0) ? 1.18f : (k % 3 == 1 ? 0.88f : 1.04f);
        VoiceShape shape{0.08f + 0.07f * static_cast<float>((k * 5) % 8) / 7.0f, f0, f0 * bend, from, to, 0, 0};
        if (k % 4 == 1) shape.consonant = 0.018f;
        if (k % 4 == 2) shape.nasal = 0.025f;
        shapes.push_back(shape);
    }
    // Index 16 doubles as the options panel's pop and 25 as the escape panel's show: round, soft "bo" and "mu".
    shapes[4] = {0.09f, 470, 430, O, O, 0, 0.02f};
    shapes[13] = {0.11f, 430, 470, U, O, 0, 0.03f};
    return shapes;
}

// The sound `offset` places after `first` in the table (the key sounds, the babble).
Sound After(Sound first, int offset) { return static_cast<Sound>(SoundIndex(first) + offset); }

} // namespace

std::vector<ClipPtr> SoundSet::SynthesizeEffects() {
    std::vector<ClipPtr> effects(EffectCount);
    // Every clip goes to its sound's index and carries the sound's name.
    auto put = [&effects](Sound sound, Buffer samples, float fadeIn, float fadeOut, float rmsTrim = 1.0f) {
        effects[static_cast<std::size_t>(SoundIndex(sound))] =
            Finish(std::string(SoundName(sound)), std::move(samples), fadeIn, fadeOut, rmsTrim);
    };
    // Mascot reactions; OohDown also closes the escape panel and Bip ticks the sound slider, so
    // both stay short.
    put(Sound::Chirp, Voice({0.24f, 520, 900, E, I, 0, 0}, 100), 0.003f, 0.03f);
    put(Sound::OohDown, Voice({0.2f, 620, 430, O, U, 0, 0.02f}, 101), 0.003f, 0.03f);
    put(Sound::Bip, Voice({0.07f, 760, 860, I, E, 0, 0}, 102), 0.002f, 0.015f, 0.8f);
    put(Sound::OohUp, Voice({0.3f, 420, 720, U, O, 0, 0.02f}, 103), 0.003f, 0.04f);

    const float clickHz[] = {1650, 1850, 2050, 2300};
    for (int k = 0; k < 4; ++k)
        put(After(KeySounds.first, k), Click(clickHz[k], static_cast<std::uint32_t>(40 + k)), 0.0005f, 0.01f);

    put(Sound::Burst, Burst(), 0.001f, 0.05f);
    put(Sound::WhooshLow, LowWhoosh(), 0.005f, 0.04f);
    put(Sound::Ting, Bell(NoteHz(93), 0.45f, 0.8f), 0.001f, 0.06f);
    put(Sound::GameOver, GameOver(), 0.002f, 0.2f);

    const auto shapes = BabbleShapes();
    for (int k = 0; k < 16; ++k)
        put(After(BabbleSounds.first, k),
            Voice(shapes[static_cast<std::size_t>(k)], static_cast<std::uint32_t>(200 + k)), 0.003f, 0.02f);

    put(Sound::Cheer, Cheer(), 0.001f, 0.15f);
    put(Sound::Swoosh, Swoosh(), 0.01f, 0.05f);
    return effects;
}

SoundSet SoundSet::Synthesize() {
    SoundSet set;
    set.effects = SynthesizeEffects();
    set.music = SynthesizeMusic();
    return set;
}

} // namespace zuno
