/*
 * Checks the game's synthesized sounds as data, without playing them. One set is built on first
 * use and shared by the tests, which measure its clips for peak, length, loudness and silence at
 * the ends. Other tests tie sound and effect names to fixed indices, since clips are looked up by
 * position and a shifted entry would play the wrong sound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "audio/EffectNames.h"
#include "content/sounds/SoundSet.h"

namespace zuno {
namespace {

const SoundSet& Set() {
    // Built once for the whole run, because synthesis covers every clip and both tracks. The tests
    // only read it.
    static const SoundSet set = SoundSet::Synthesize();
    return set;
}

// A failed ASSERT here leaves only this helper; the calling test goes on to the next clip.
void ExpectPlayable(const AudioClip& clip) {
    SCOPED_TRACE(clip.name);
    EXPECT_FALSE(clip.name.empty());
    EXPECT_EQ(clip.sampleRate, 44100);
    ASSERT_FALSE(clip.samples.empty());
    float peak = 0;
    for (float s : clip.samples) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
    }
    // -1 dBFS is 10^(-1/20), about 0.891 of full scale.
    EXPECT_LE(peak, 0.891f); // -1 dBFS
    EXPECT_GT(peak, 0.05f);  // audible, not an empty buffer
    // Starts and ends at rest, so nothing clicks when a clip starts, stops or loops.
    EXPECT_LT(std::fabs(clip.samples.front()), 0.01f);
    EXPECT_LT(std::fabs(clip.samples.back()), 0.01f);
}

TEST(SoundSetTest, HasEveryEffectAndBothTracksPlayable) {
    ASSERT_EQ(Set().effects.size(), 30u);
    ASSERT_EQ(Set().music.size(), 2u);
    for (const ClipPtr& clip : Set().effects) {
        ASSERT_NE(clip, nullptr);
        ExpectPlayable(*clip);
        EXPECT_LT(clip->Length(), 2.0f) << clip->name;
    }
    for (const ClipPtr& track : Set().music) {
        ASSERT_NE(track, nullptr);
        ExpectPlayable(*track);
        EXPECT_GE(track->Length(), 8.0f) << track->name;
        EXPECT_LE(track->Length(), 16.0f) << track->name;
    }
}

TEST(SoundSetTest, EveryClipSitsAtItsSoundsIndexUnderItsName) {
    // Must stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(Set().effects.size(), SoundNames.size());
    for (std::size_t i = 0; i < SoundNames.size(); ++i) EXPECT_EQ(Set().effects[i]->name, SoundNames[i]) << i;
}

// The indices every caller of the game relies on, so a renumbered name shows here.
TEST(SoundNames, KeepTheIndicesTheCallersUse) {
    const std::pair<Sound, int> pinned[] = {
        {Sound::Swoosh, 29},      {Sound::WhooshLow, 9},       {Sound::Burst, 8},         {Sound::Ting, 10},
        {Sound::GameOver, 11},    {Sound::Cheer, 28},          {Sound::OptionsPanel, 16}, {Sound::SliderTick, 2},
        {Sound::EscapePanel, 25}, {Sound::EscapePanelEcho, 1},
    };
    for (const auto& [sound, index] : pinned) EXPECT_EQ(SoundIndex(sound), index) << SoundName(sound);
    // Both ends belong to the range: the babble sounds 12 to 27 are sixteen clips.
    const std::pair<SoundRange, std::pair<int, int>> ranges[] = {
        {KeySounds, {4, 7}}, {ReactionSounds, {0, 3}}, {BabbleSounds, {12, 27}}};
    for (const auto& [range, ends] : ranges) {
        EXPECT_EQ(SoundIndex(range.first), ends.first);
        EXPECT_EQ(SoundIndex(range.last), ends.second);
    }
    EXPECT_EQ(SoundName(Sound::Swoosh), "swoosh");
    const std::pair<Effect, int> effects[] = {
        {Effect::Explosion, 0}, {Effect::Shards, 1}, {Effect::Mark, 2}, {Effect::Pulse, 3}};
    for (const auto& [effect, index] : effects) EXPECT_EQ(EffectIndex(effect), index) << EffectName(effect);
}

TEST(SoundSetTest, BabbleSyllablesAreShortAndAllDifferent) {
    for (int i = 12; i <= 27; ++i) {
        const AudioClip& a = *Set().effects[i];
        EXPECT_GE(a.Length(), 0.07f) << a.name;
        EXPECT_LE(a.Length(), 0.17f) << a.name;
        // Comparing only with earlier clips covers each pair once.
        for (int j = 12; j < i; ++j) EXPECT_NE(a.samples, Set().effects[j]->samples) << a.name;
    }
}

TEST(SoundSetTest, EffectsSitNearOneLoudness) {
    // Balanced by RMS within about 12 dB, except the click family, which their peak limits.
    for (int i = 0; i < 30; ++i) {
        // Indices 4 to 7 are the key sounds, the click family: so short that the peak limit keeps
        // their RMS low.
        if (i >= 4 && i <= 7) continue;
        const AudioClip& clip = *Set().effects[i];
        double sum = 0;
        for (float s : clip.samples) sum += s * s;
        // The root of the mean square reflects how loud the whole clip is: a steady level of 0.1
        // gives 0.1, while one lone spike in a long clip gives far less.
        const double rms = std::sqrt(sum / static_cast<double>(clip.samples.size()));
        EXPECT_GT(rms, 0.04) << clip.name;
        EXPECT_LT(rms, 0.2) << clip.name;
    }
}

TEST(SoundSetTest, SynthesisIsDeterministic) {
    // A second synthesis must match the shared set sample for sample, so it may not depend on the
    // clock, an unseeded random source or anything left over from the first run.
    const SoundSet again = SoundSet::Synthesize();
    for (std::size_t i = 0; i < again.effects.size(); ++i)
        EXPECT_EQ(again.effects[i]->samples, Set().effects[i]->samples) << again.effects[i]->name;
    for (std::size_t i = 0; i < again.music.size(); ++i)
        EXPECT_EQ(again.music[i]->samples, Set().music[i]->samples) << again.music[i]->name;
}

} // namespace
} // namespace zuno
