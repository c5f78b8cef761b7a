#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/backends/openal/OpenAlDevice.h"

namespace zuno {
namespace {

ClipPtr Tone(float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * AudioClip::DefaultSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / AudioClip::DefaultSampleRate);
    return std::make_shared<AudioClip>("tone", std::move(samples));
}

class OpenAlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The null driver mixes without hardware, so this runs on any machine.
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string why;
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

    device->SetTime(source, 1.0f);
    EXPECT_NEAR(device->GetTime(source), 1.0f, 0.1f);

    device->Stop(source);
    EXPECT_FALSE(device->IsPlaying(source));

    device->PlayOneShot(source, Tone(1.0f), 0.5f);
    EXPECT_TRUE(device->IsPlaying(source));
    device->Stop(source);
    EXPECT_FALSE(device->IsPlaying(source));
    device->DestroySource(source);
    EXPECT_FALSE(device->IsPlaying(source));
}

TEST_F(OpenAlTest, FiltersCanBeSetWithOrWithoutEfx) {
    const auto source = device->CreateSource();
    device->SetClip(source, Tone(0.5f));
    device->Play(source);
    device->SetLowpassEnabled(true);
    device->SetLowpassCutoff(5000);
    device->SetHighpassEnabled(true);
    device->SetHighpassCutoff(400);
    device->Update(1.0f / 60);
    device->SetLowpassEnabled(false);
    device->Update(1.0f / 60);
    EXPECT_TRUE(device->IsPlaying(source));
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
