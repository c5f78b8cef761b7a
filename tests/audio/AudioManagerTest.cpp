/*
 * Runs an AudioManager inside a TestWorld whose audio device records calls instead of making
 * sound. Build sets up the manager with two tracks, two effect clips and an emitter template; the
 * tests then call the manager, step frames of 1/60 s and compare the AudioSource fields with what
 * reached the device. Music tests follow fades, track changes and pitch frame by frame, while
 * effect tests follow emitters out of the pool and back. Tests that need a preference or another
 * current track must set it before the first frame runs.
 */
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "platform/store/Preferences.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using Kind = RecordingAudioDevice::CallKind;

// A constant signal of the wanted length at 44100 samples a second: 0.5 s gives 22050 samples.
// Only the length and the name matter to these tests.
ClipPtr Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
}

// A manager as the first scene holds it: two looping tracks on child objects, an emitter
// template, and a short clip list (index 0 lasts 0.5 s, index 1 lasts 1 s).
class AudioManagerTest : public ::testing::Test {
protected:
    // Called by each test rather than by the fixture's constructor, so that a test can set
    // preferences before the manager exists.
    void Build() {
        // Holds back the creation calls until the scope ends, so the manager first runs with its
        // tracks, clips and template already in place.
        ConstructionScope scope(world.scene());
        GameObject* root = CreateGameObject("Audio");
        manager = root->AddComponent<AudioManager>();
        for (int i = 0; i < 2; ++i) {
            GameObject* go = CreateGameObject("Track " + std::to_string(i), &root->transform());
            AudioSource* track = go->AddComponent<AudioSource>();
            track->clip = Clip("track" + std::to_string(i), 10);
            track->loop = true;
            tracks[i] = track;
            manager->musics.emplace_back(track);
        }
        manager->curMusic = manager->musics[0];
        manager->effects = {Clip("short", 0.5f), Clip("long", 1.0f)};
        manager->SetTemplate(Prefab<SoundEffect>{[] {
            GameObject* go = CreateGameObject("Emitter");
            SoundEffect* emitter = go->AddComponent<SoundEffect>();
            emitter->audioSource = Ref(go->AddComponent<AudioSource>());
            return emitter;
        }});
    }

    // Counts living emitters whether active or not, so one waiting in the pool is meant to count
    // too. A steady number across two plays therefore shows reuse.
    int EmitterCount() {
        int count = 0;
        for (const auto& object : world.scene().Objects())
            if (object->IsAlive() && object->GetComponent<SoundEffect>()) ++count;
        return count;
    }

    // The device's view of a track: its applied volume and play state.
    const RecordingAudioDevice::SourceState& Device(int track) {
        // The source is found by its clip pointer among ids 1 to 99, which works because Build
        // gives every track a clip of its own.
        const RecordingAudioDevice::SourceState* state = nullptr;
        for (std::size_t id = 1; id < 100 && !state; ++id) {
            const auto* s = world.audio.Source(static_cast<int>(id));
            if (s && s->clip == tracks[track]->clip) state = s;
        }
        EXPECT_NE(state, nullptr);
        // EXPECT_NE does not end the function, so a failed search still needs something to refer
        // to. Being static, this empty state outlives the call.
        static const RecordingAudioDevice::SourceState none;
        return state ? *state : none;
    }

    // Lets the first track finish its 3 s fade-in.
    void Settle() { world.StepSeconds(3.2f); }

    testkit::TestWorld world;
    AudioManager* manager = nullptr;
    AudioSource* tracks[2] = {};
};

TEST_F(AudioManagerTest, FirstTrackFadesInFromSilenceOverThreeSeconds) {
    Build();
    world.Step();
    EXPECT_TRUE(tracks[0]->IsPlaying());
    // One frame of 1/60 s out of a 3 s fade towards 0.75 gives 0.75 / 180, about 0.0042.
    EXPECT_NEAR(tracks[0]->volume, 0.75f * (1.0f / 60) / 3, 1e-4f);
    world.StepSeconds(1.5f);
    EXPECT_NEAR(tracks[0]->volume, 0.375f, 0.01f);
    world.StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(tracks[0]->volume, 0.75f);
    EXPECT_FLOAT_EQ(Device(0).volume, 0.75f);
    EXPECT_FALSE(tracks[1]->IsPlaying());
}

TEST_F(AudioManagerTest, MusicOffStopsTheFirstTrackAndTrackChangesStartNothing) {
    // The value 1 means music off. It is set before Build, so the first track is already affected.
    Preferences::SetInt("Music", 1);
    Build();
    world.Step();
    EXPECT_FALSE(tracks[0]->IsPlaying());
    manager->ToMenu();
    world.StepSeconds(0.5f);
    // The current track still changes while music is off; only the playing is held back.
    EXPECT_EQ(manager->curMusic.Get(), tracks[1]);
    EXPECT_FALSE(tracks[1]->IsPlaying());
    // With nothing started, the fade-in climbs through 0 by itself and sets the silent track's level.
    EXPECT_FLOAT_EQ(tracks[1]->volume, 0.75f);
}

TEST_F(AudioManagerTest, SoundsOffTakeNoEmitter) {
    Build();
    world.Step();
    // Set after Build and a frame, so the preference has to be read when the effect is asked for.
    // The value 1 means sounds off.
    Preferences::SetInt("SoundFX", 1);
    manager->PlayEffectAt(0, {1, 2, 0}, 1, true);
    world.Step();
    EXPECT_EQ(EmitterCount(), 0);
    EXPECT_TRUE(world.audio.CallsOf(Kind::PlayOneShot).empty());
}

TEST_F(AudioManagerTest, EffectPlaysOnceWhereAskedAtMasterVolumeWithShiftedPitch) {
    Build();
    world.Step();
    // The volume argument scales a master volume of 0.5: 0.5 × 1.5 gives the 0.75 expected below,
    // and the second call's 1.5 is cut to 1.
    manager->PlayEffectAt(1, {3, -2, 0}, 1.5f, true);
    manager->PlayEffectAt(1, {-4, 1, 0}, 3.0f, true); // 0.5 × 3 is above full volume
    const auto shots = world.audio.CallsOf(Kind::PlayOneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clipName, "long");
    EXPECT_EQ(shots[0].position, Vector3(3, -2, 0));
    EXPECT_FLOAT_EQ(shots[0].volume, 0.75f);
    // The shift varies from play to play, so only its range of 0.8 to 1.2 can be checked.
    EXPECT_GE(shots[0].pitch, 0.8f);
    EXPECT_LE(shots[0].pitch, 1.2f);
    EXPECT_FLOAT_EQ(shots[1].volume, 1.0f);
    // The second effect was asked for while the first emitter was still busy, so it had to get
    // another one.
    EXPECT_NE(shots[0].source, shots[1].source);
    // An emitter's object takes the name of the clip it plays, which is how it can be looked up
    // here and in the next test.
    EXPECT_EQ(world.scene().Find("long")->transform().Parent(), &manager->transform());
}

TEST_F(AudioManagerTest, OverlappingSoundsUseTwoEmittersAndTheFirstComesBackAfterItsTime) {
    Build();
    world.Step();
    manager->PlayEffectAt(0, {}, 1, true); // 0.5 s: busy for 0.6 s
    SoundEffect* first = world.scene().Find("short")->GetComponent<SoundEffect>();
    world.StepSeconds(0.1f);
    manager->PlayEffectAt(1, {}, 1, true);
    EXPECT_EQ(EmitterCount(), 2);

    // 0.1 + 0.45 = 0.55 s is past the clip's end but short of the 0.6 s busy time. The next 0.1 s
    // crosses it, while the 1 s clip still holds its own emitter.
    world.StepSeconds(0.45f);
    EXPECT_EQ(manager->QueuedCount(), 0u);
    EXPECT_TRUE(first->gameObject().ActiveSelf());
    world.StepSeconds(0.1f);
    EXPECT_EQ(manager->QueuedCount(), 1u);
    EXPECT_FALSE(first->gameObject().ActiveSelf());

    manager->PlayEffectAt(0, {}, 1, true);
    EXPECT_EQ(EmitterCount(), 2);
    EXPECT_TRUE(first->gameObject().ActiveSelf());
    EXPECT_EQ(manager->QueuedCount(), 0u);
}

TEST_F(AudioManagerTest, ChangingToThePlayingTrackChangesNothing) {
    Build();
    Settle();
    // Drops the calls made during the start-up fade, so a rewind found afterwards can only come
    // from the two track changes.
    world.audio.ClearCalls();
    manager->ToMain();
    manager->BackToDefaultMusic();
    world.Step(30);
    EXPECT_EQ(manager->curMusic.Get(), tracks[0]);
    EXPECT_FALSE(manager->prevMusic);
    EXPECT_TRUE(world.audio.CallsOf(Kind::SetTime).empty());
    EXPECT_FLOAT_EQ(tracks[0]->volume, 0.75f);
    EXPECT_FALSE(tracks[1]->IsPlaying());
}

TEST_F(AudioManagerTest, ToMainFromTheMenuTrackCrossFadesInAFifthOfASecond) {
    Build();
    // Changed before the first frame, so the manager starts track 1 instead of track 0.
    manager->curMusic = manager->musics[1];
    Settle();
    ASSERT_TRUE(tracks[1]->IsPlaying());
    world.audio.ClearCalls();

    manager->ToMain();
    const auto rewinds = world.audio.CallsOf(Kind::SetTime);
    // Only the outgoing track's rewind is recorded at once; track 0 starts in the next frame.
    ASSERT_EQ(rewinds.size(), 1u);
    EXPECT_EQ(rewinds[0].clipName, "track1");
    EXPECT_FLOAT_EQ(rewinds[0].time, 0);

    // A fifth of a second is 12 frames. After the first, the outgoing track has lost one twelfth:
    // 0.5 × 11 / 12 is about 0.458.
    world.Step();
    // The fade-out starts from musVolume, two thirds of the held level.
    EXPECT_NEAR(tracks[1]->volume, 0.5f * (1 - 1.0f / 12), 1e-4f);
    // Track 0 starts from its beginning in the same frame: it has played exactly that frame.
    EXPECT_TRUE(tracks[0]->IsPlaying());
    EXPECT_NEAR(tracks[0]->GetTime(), 1.0f / 60, 1e-5f);
    // Six frames of the fade-out have now run, giving 0.5 × 6 / 12 = 0.25. The fade-in is one
    // frame behind, giving 0.75 × 5 / 12 = 0.3125.
    world.Step(5);
    EXPECT_NEAR(tracks[1]->volume, 0.25f, 0.01f);
    EXPECT_NEAR(tracks[0]->volume, 0.75f * 5 / 12, 0.01f);

    // Nine more frames make fifteen in all, past the end of both fades. The old track is stopped,
    // not left running at zero volume.
    world.StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(tracks[1]->volume, 0);
    EXPECT_FALSE(tracks[1]->IsPlaying());
    EXPECT_FLOAT_EQ(tracks[0]->volume, 0.75f);
    EXPECT_EQ(Device(0).volume, 0.75f);
}

TEST_F(AudioManagerTest, PitchEasesToItsTargetInOneHundredThirtyFourFrames) {
    Build();
    world.Step();
    manager->targetPitch = 0.8f;
    // Together the two checks pin the speed: still above the target after 133 frames and on it
    // after 134, so a different step size or an overshoot fails.
    world.Step(133);
    EXPECT_GT(tracks[0]->pitch, 0.8f);
    world.Step();
    EXPECT_FLOAT_EQ(tracks[0]->pitch, 0.8f);
    EXPECT_FLOAT_EQ(Device(0).pitch, 0.8f);
}

TEST_F(AudioManagerTest, ChangeMusicVolumeSetsTheTrackAtOnceAndHoldsItFromTheNextFrame) {
    Build();
    Settle();
    manager->ChangeMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(tracks[0]->volume, 0.75f);
    world.Step();
    // The call gave 0.5 × 1.5 = 0.75, and the level held from the next frame is 1.5 times that,
    // 1.125. The source keeps the value above 1; only the device limits it.
    EXPECT_FLOAT_EQ(tracks[0]->volume, 1.125f);
    EXPECT_FLOAT_EQ(Device(0).volume, 1.0f); // above 1 plays at full volume
}

TEST_F(AudioManagerTest, FilterSweepsWithoutFiltersOnTheCameraDoNothing) {
    Build();
    world.MainCamera();
    manager->Lowpass(true);
    world.Step(10);
    EXPECT_FALSE(manager->lowpass);
    EXPECT_FALSE(world.audio.lowpassEnabled);
}

TEST_F(AudioManagerTest, LowpassThenHighpassReturnsOneWhileTheOtherRises) {
    Build();
    Camera& camera = world.MainCamera();
    auto* low = camera.gameObject().AddComponent<AudioLowPassFilter>();
    auto* high = camera.gameObject().AddComponent<AudioHighPassFilter>();
    world.Step();

    manager->Lowpass(true);
    world.Step(100);
    // The cutoff falls by 56.25 a frame from 22000, so 100 frames bring it to 16375.
    EXPECT_NEAR(low->cutoffFrequency, 22000 - 100 * 56.25f, 1);
    EXPECT_TRUE(world.audio.lowpassEnabled);
    EXPECT_FLOAT_EQ(world.audio.lowpassCutoff, low->cutoffFrequency);

    // Turning on the highpass also sends the lowpass back up at the same rate: after 40 frames it
    // is only 60 steps below 22000, at 18625. The highpass climbs 3.75 a frame from 10, reaching
    // 160.
    manager->Highpass(true);
    world.Step(40);
    EXPECT_NEAR(low->cutoffFrequency, 22000 - 60 * 56.25f, 1);
    EXPECT_NEAR(high->cutoffFrequency, 10 + 40 * 3.75f, 0.01f);
    // Far more than needed: the lowpass has 60 frames left and the highpass 64, so this shows that
    // both stop at their ends.
    world.Step(400);
    EXPECT_FLOAT_EQ(low->cutoffFrequency, 22000);
    EXPECT_FLOAT_EQ(high->cutoffFrequency, 400);
    EXPECT_FLOAT_EQ(world.audio.highpassCutoff, 400);
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    Build();
    GameObject* copy = CreateGameObject("Audio copy");
    // No ConstructionScope is open here, so the creation call runs inside AddComponent and the
    // copy is gone by the next line.
    copy->AddComponent<AudioManager>();
    EXPECT_FALSE(copy->IsAlive());
    EXPECT_EQ(AudioManager::Instance.Get(), manager);

    world.engine().scenes().Register("Next", [](Scene&) {});
    world.engine().scenes().LoadNow("Next");
    EXPECT_EQ(AudioManager::Instance.Get(), manager);
}

} // namespace
} // namespace zuno
