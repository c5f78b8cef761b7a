/*
 * Drives the OpenAL audio device with synthesized sine tones and checks it at three levels.
 * Fixture tests run on the null driver and look at playback state and at the gains stored in the
 * EFX filter object. The mix test opens a loopback device, pulls rendered samples and compares
 * their loudness with and without a filter. The curve test needs no device and pins the
 * cutoff-to-gain functions that the fixture test takes as its expected values. Filter setters only
 * take effect at the next Update, so each check of a changed filter calls Update first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <AL/efx.h>

#include "platform/backends/openal/OpenAlDevice.h"

namespace zuno {
namespace {

// A sine of peak 0.3, whose own RMS is 0.3 / √2, about 0.21. The phase comes from the sample
// index, so it does not drift over a long clip, and a fractional sample count is cut down.
ClipPtr Tone(float seconds, float hz = 440) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * AudioClip::DefaultSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(6.2831853f * hz * static_cast<float>(i) / AudioClip::DefaultSampleRate);
    return std::make_shared<AudioClip>("tone", std::move(samples));
}

// Each test gets a device of its own, so filter switches and cutoffs do not carry over from one
// test to the next.
class OpenAlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The null driver mixes without hardware, so this runs on any machine.
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string why;
        // Opened after the driver variable is set, since the library reads it when it looks for a
        // driver. If opening fails, the assertion below keeps the test body from running on a null
        // device.
        device = OpenAlDevice::Open(&why);
        ASSERT_NE(device, nullptr) << why;
    }
    std::unique_ptr<AudioDevice> device;
};

TEST_F(OpenAlTest, PlaysAndStopsAClipAndItsOneShots) {
    const auto source = device->CreateSource();
    ASSERT_NE(source, 0);
    device->SetClip(source, Tone(2.0f));
    device->SetVolume(source, 3.0f); // above 1: full volume, not an error
    device->SetPitch(source, 1.2f);
    device->SetPosition(source, {4, -2, 0});
    device->Play(source);
    EXPECT_TRUE(device->IsPlaying(source));

    // The clip lasts 2 s, so 1 s lies well inside it; the tolerance allows for playback moving on
    // between the two calls.
    device->SetTime(source, 1.0f);
    EXPECT_NEAR(device->GetTime(source), 1.0f, 0.1f);

    device->Stop(source);
    EXPECT_FALSE(device->IsPlaying(source));

    // The source's own clip is stopped by now, so only the one-shot can make IsPlaying true, and
    // Stop has to silence it as well.
    device->PlayOneShot(source, Tone(1.0f), 0.5f);
    EXPECT_TRUE(device->IsPlaying(source));
    device->Stop(source);
    EXPECT_FALSE(device->IsPlaying(source));
    device->DestroySource(source);
    EXPECT_FALSE(device->IsPlaying(source));
}

// The band-pass gains the EFX filter object holds, read back through OpenAL.
struct FilterGains {
    // EFX gains are not negative, so a -1 left here means the value was not read and fails the
    // comparisons.
    float gain = -1, gainHf = -1, gainLf = -1;
};

FilterGains ReadFilter(const OpenAlDevice& device) {
    auto getFilterf = reinterpret_cast<LPALGETFILTERF>(alGetProcAddress("alGetFilterf"));
    FilterGains g;
    if (!getFilterf) return g;
    getFilterf(device.FilterName(), AL_BANDPASS_GAIN, &g.gain);
    getFilterf(device.FilterName(), AL_BANDPASS_GAINHF, &g.gainHf);
    getFilterf(device.FilterName(), AL_BANDPASS_GAINLF, &g.gainLf);
    return g;
}

TEST_F(OpenAlTest, FilterSettingsReachTheEfxFilterOncePerUpdate) {
    // The fixture holds the general interface; the filter queries belong to the OpenAL class.
    auto& al = static_cast<OpenAlDevice&>(*device);
    ASSERT_TRUE(al.HasFilters()) << "OpenAL Soft's null driver offers EFX";
    const auto source = device->CreateSource();
    device->SetClip(source, Tone(0.5f));
    device->Play(source);
    device->Update(1.0f / 60);
    FilterGains g = ReadFilter(al);
    EXPECT_FLOAT_EQ(g.gain, 1.0f);
    EXPECT_FLOAT_EQ(g.gainHf, 1.0f); // both filters off: transparent
    EXPECT_FLOAT_EQ(g.gainLf, 1.0f);

    device->SetLowpassEnabled(true);
    device->SetLowpassCutoff(5000);
    device->SetHighpassEnabled(true);
    device->SetHighpassCutoff(400);
    EXPECT_FLOAT_EQ(ReadFilter(al).gainHf, 1.0f) << "changes wait for the frame's Update";
    device->Update(1.0f / 60);
    g = ReadFilter(al);
    EXPECT_FLOAT_EQ(g.gain, 1.0f);
    EXPECT_NEAR(g.gainHf, OpenAlDevice::LowpassGainHf(5000), 1e-6f);
    EXPECT_NEAR(g.gainLf, OpenAlDevice::HighpassGainLf(400), 1e-6f);
    // The two checks above would also pass if the curve were flat at 1. At these cutoffs it gives
    // about 0.108 and 0.158, both under 0.2.
    EXPECT_LT(g.gainHf, 0.2f);
    EXPECT_LT(g.gainLf, 0.2f);

    // A cutoff set while disabled is kept but lets everything through.
    device->SetLowpassEnabled(false);
    device->Update(1.0f / 60);
    g = ReadFilter(al);
    EXPECT_FLOAT_EQ(g.gainHf, 1.0f);
    EXPECT_NEAR(g.gainLf, OpenAlDevice::HighpassGainLf(400), 1e-6f);
    device->SetHighpassCutoff(100); // a lone cutoff change is sent too
    device->Update(1.0f / 60);
    EXPECT_NEAR(ReadFilter(al).gainLf, OpenAlDevice::HighpassGainLf(100), 1e-6f);
    // The cutoff is not set again: the 5000 from before the switch-off has to come back.
    device->SetLowpassEnabled(true);
    device->Update(1.0f / 60);
    EXPECT_NEAR(ReadFilter(al).gainHf, OpenAlDevice::LowpassGainHf(5000), 1e-6f);
    EXPECT_TRUE(device->IsPlaying(source));
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// The level of what the device mixes over the next tenth of a second, after letting a
// parameter change settle.
float MixLevel(OpenAlDevice& device) {
    device.Render(AudioClip::DefaultSampleRate / 20);
    const std::vector<float> mix = device.Render(AudioClip::DefaultSampleRate / 10);
    // Root mean square over all the samples returned, so the result does not depend on how many
    // there are.
    double sum = 0;
    for (float v : mix) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
}

// What the listener hears: a source already playing is filtered once the frame's update has
// run, and is back to full when the filter goes off.
TEST(OpenAlMix, FiltersChangeWhatAPlayingSourceSoundsLike) {
    std::string why;
    auto device = OpenAlDevice::OpenLoopback(AudioClip::DefaultSampleRate, &why);
    ASSERT_NE(device, nullptr) << why;
    ASSERT_TRUE(device->HasFilters());
    const auto high = device->CreateSource();
    device->SetClip(high, Tone(1.0f, 8000));
    // One second holds exactly 8000 cycles, so the loop joins without a click, and the source
    // cannot run out while several levels are measured.
    device->SetLooping(high, true);
    device->Play(high);
    device->Update(1.0f / 60);
    const float open = MixLevel(*device);
    ASSERT_GT(open, 0.05f);

    device->SetLowpassEnabled(true);
    device->SetLowpassCutoff(1000);
    // Levels are compared with the unfiltered one, so whatever gain the device itself applies
    // cancels out.
    EXPECT_NEAR(MixLevel(*device), open, open * 0.05f) << "the filter changed before the update";
    device->Update(1.0f / 60);
    EXPECT_LT(MixLevel(*device), open * 0.3f) << "a muffled mix keeps little of an 8 kHz tone";
    device->SetLowpassEnabled(false);
    device->Update(1.0f / 60);
    EXPECT_NEAR(MixLevel(*device), open, open * 0.05f);
    // Otherwise the 8 kHz tone would still be in the mix when the low tone is measured.
    device->Stop(high);

    const auto low = device->CreateSource();
    device->SetClip(low, Tone(1.0f, 100));
    device->SetLooping(low, true);
    device->Play(low);
    // Both filters are off since the last Update, so this is the unfiltered level of the low tone.
    const float full = MixLevel(*device);
    ASSERT_GT(full, 0.05f);
    device->SetHighpassEnabled(true);
    device->SetHighpassCutoff(2000);
    device->Update(1.0f / 60);
    EXPECT_LT(MixLevel(*device), full * 0.3f) << "a thin mix keeps little of a 100 Hz tone";
}

TEST(OpenAlFilterCurve, EndsAreTransparentAndSweepTargetsClearlyAudible) {
    EXPECT_FLOAT_EQ(OpenAlDevice::LowpassGainHf(22000), 1.0f);
    EXPECT_NEAR(OpenAlDevice::LowpassGainHf(5000), 0.108f, 0.005f);
    EXPECT_FLOAT_EQ(OpenAlDevice::HighpassGainLf(10), 1.0f);
    EXPECT_NEAR(OpenAlDevice::HighpassGainLf(400), 0.158f, 0.005f);
    EXPECT_GT(OpenAlDevice::LowpassGainHf(0), 0.0f); // never fully closed
}

} // namespace
} // namespace zuno
