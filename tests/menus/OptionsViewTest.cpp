/*
 * Runs the options panel against a live audio manager and checks its sliders, keys, switches and
 * progress reset. OptionsWorld builds the audio, a looping track and the panel; Begin then runs
 * the first frame, in which the panel takes its start values from the audio and the stored
 * preferences. Anything a test wants read at the start must therefore be set before Begin. Effects
 * played are collected by the test world and removed by TakeSounds, so each count covers only what
 * happened since the last take.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "audio/AudioManager.h"
#include "content/scenes/OptionsPanel.h"
#include "menus/OptionsView.h"
#include "menus/UIManager.h"
#include "online/ScoreManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Slider.h"
#include "testkit/TestAudio.h"

namespace zuno {
namespace {

using testkit::TakeSounds;
using testkit::TestWorld;

// Indices of the two effects as they appear in the list from TakeSounds: one for opening or
// closing the panel, one for slider movement.
constexpr int ToggleSound = 16;
constexpr int TickSound = 2;

int Count(const std::vector<int>& sounds, int index) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), index));
}

// The options panel with a live audio manager playing one track.
struct OptionsWorld {
    TestWorld world;
    AudioManager* audio = nullptr;
    AudioSource* track = nullptr;
    OptionsView* view = nullptr;
    UIManager* switches = nullptr;

    explicit OptionsWorld(float effectsVolume = 0.5f, Vector2 screen = {1280, 720}) : world(1, screen) {
        // Objects created while this scope lives belong to the world's scene, so it has to stand
        // before the first of them.
        ConstructionScope scope(world.scene());
        world.MainCamera();
        audio = testkit::AddTestAudio();
        // Set before any frame runs, because the sound slider takes its start value from here.
        audio->volume = effectsVolume;
        GameObject* music = CreateGameObject("Track", &audio->transform());
        track = music->AddComponent<AudioSource>();
        track->clip = std::make_shared<AudioClip>("track", std::vector<float>(44100, 0.1f));
        // Looping keeps the short clip from ending by itself, so a stopped track can only mean
        // that something stopped it.
        track->loop = true;
        audio->musics.emplace_back(track);
        audio->curMusic = Ref(track);
        CreateGameObject("Scores")->AddComponent<ScoreManager>();
        const OptionsPanelParts parts = BuildOptionsPanel();
        view = parts.view;
        switches = parts.switches;
    }
    // The first frame, with its sounds taken.
    std::vector<int> Begin() {
        world.Step();
        return TakeSounds(world);
    }
    // Opens the panel directly, without the keys, which have to be armed first. A second is 60
    // frames, after which about 0.0016 of the starting offset of 90 is left. The opening sound is
    // dropped so it does not count in the test.
    void Open() {
        view->ToggleOptions(true);
        world.StepSeconds(1);
        TakeSounds(world);
    }
    // Distance from the open position: 90 when closed, close to 0 when open.
    float PanelX() { return view->options->anchoredPosition.x; }
};

TEST(OptionsView, TheFirstFrameSetsTheSlidersFromTheAudioAndTheirHandlersRun) {
    OptionsWorld o(0.5f);
    o.audio->musVolume = 0.6f;
    const std::vector<int> sounds = o.Begin();
    EXPECT_FLOAT_EQ(o.view->soundSlider->Value(), 0.5f);
    // The last tick position starts at 0, so setting the slider to 0.5 counts as a move and ticks
    // once.
    EXPECT_EQ(Count(sounds, TickSound), 1) << "0.5 is more than a step away from 0";
    EXPECT_FLOAT_EQ(o.view->prevSoundStep, 0.5f);
    // The music slider runs opposite to the level: 0.6 gives 1 - 0.6 = 0.4. Its handler has to
    // turn that back, or the first frame would change the music.
    EXPECT_NEAR(o.view->musicSlider->Value(), 0.4f, 1e-5f);
    EXPECT_NEAR(o.audio->musVolume, 0.6f, 1e-5f) << "the music stays at its level";
}

TEST(OptionsView, AQuietEffectsVolumeStartsWithoutATick) {
    // 0.05 lies within one step of the starting position 0, so the first frame has nothing to tick
    // for.
    OptionsWorld o(0.05f);
    EXPECT_EQ(Count(o.Begin(), TickSound), 0);
}

TEST(OptionsView, TheMusicLevelSurvivesEveryNewPanel) {
    OptionsWorld o;
    // A level other than 0.5 is needed: flipping 0.45 only one way would give 0.55, while 0.5
    // would come out unchanged and hide the mistake.
    o.audio->musVolume = 0.45f;
    o.Begin();
    // Each scene load brings a new panel that reads the sliders' start values again.
    for (int load = 0; load < 3; ++load) {
        {
            // The scope closes before the step, so the new panel is complete when its first frame
            // runs.
            ConstructionScope scope(o.world.scene());
            BuildOptionsPanel();
        }
        o.world.Step();
        EXPECT_NEAR(o.audio->musVolume, 0.45f, 1e-5f) << "load " << load;
    }
}

TEST(OptionsView, TheSoundSliderTicksEachTimeItMovedMoreThanAStepFromTheLastTick) {
    OptionsWorld o(0.5f);
    o.Begin();
    struct Move {
        float value;
        bool ticks;
    };
    // Distance counts from the last tick, not from the last value. After 0.5, a move to 0.575 is
    // 0.075 away and silent, but 0.58 is 0.08 away and ticks; from there 0.655 is silent and 0.66
    // ticks. Going down works the same way, and setting 0.3 twice ticks once.
    const std::vector<Move> moves{{0.55f, false},  {0.575f, false}, {0.58f, true},  {0.62f, false},
                                  {0.655f, false}, {0.66f, true},   {0.3f, true},   {0.3f, false},
                                  {0.25f, false},  {0.0f, true},    {0.07f, false}, {1.0f, true}};
    for (const Move& move : moves) {
        o.view->soundSlider->SetValue(move.value);
        EXPECT_EQ(Count(TakeSounds(o.world), TickSound), move.ticks ? 1 : 0) << "to " << move.value;
        EXPECT_FLOAT_EQ(o.audio->volume, move.value);
    }
}

TEST(OptionsView, DraggingTheSoundSliderWithThePointerSetsTheEffectsVolume) {
    OptionsWorld o(0.5f);
    o.Begin();
    o.Open();
    const Rect r = o.view->soundSlider->GetComponent<RectTransform>()->ScreenRect();
    const float y = r.Center().y;
    // The press lands on the middle, where the slider already stands at 0.5, so the drag starts
    // without a jump.
    o.world.PointerToScreen({r.x + r.width * 0.5f, y});
    o.world.Step();
    o.world.Press();
    o.world.Step();
    // Ten moves of a twentieth of the width, one per frame, lead from the middle to the left edge.
    // One big jump would tick only once.
    for (int i = 1; i <= 10; ++i) {
        o.world.PointerToScreen({r.x + r.width * (0.5f - 0.05f * static_cast<float>(i)), y});
        o.world.Step();
    }
    o.world.Release();
    o.world.Step();
    EXPECT_LT(o.audio->volume, 0.05f);
    const int ticks = Count(TakeSounds(o.world), TickSound);
    // Each move changes the value by about 0.05, less than a step, so roughly every second move
    // ticks: near 0.4, 0.3, 0.2, 0.1 and 0. The range leaves room for the slider's exact geometry.
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 7);
}

TEST(OptionsView, TheFirstEscapeNeverClosesThePanelOnlyAfterItsRelease) {
    OptionsWorld o;
    o.Begin();
    o.world.KeyDown(Key::Escape); // still down from the scene before
    o.world.Step();
    // Opened by the button while Escape is still held, so the five frames below would close the
    // panel if a held key counted.
    testkit::ClickButton(o.world, "Options");
    EXPECT_TRUE(o.view->optionsOpen);
    o.world.Step(5);
    EXPECT_TRUE(o.view->optionsOpen);
    o.world.KeyUp(Key::Escape);
    o.world.Step();
    EXPECT_TRUE(o.view->canQuit);
    EXPECT_TRUE(o.view->optionsOpen) << "the release only arms the keys";
    testkit::Tap(o.world, Key::Escape);
    EXPECT_FALSE(o.view->optionsOpen);
}

TEST(OptionsView, OAndPToggleOnceArmedAndEscapeNeverOpens) {
    OptionsWorld o;
    o.Begin();
    testkit::Tap(o.world, Key::O);
    EXPECT_FALSE(o.view->optionsOpen) << "not armed yet";
    // Arms the keys directly, in place of an Escape press and release.
    o.view->EnableQuit();
    // Escape only closes. With the panel already shut it must do nothing, whereas O and P switch
    // it both ways.
    testkit::Tap(o.world, Key::Escape);
    EXPECT_FALSE(o.view->optionsOpen);
    testkit::Tap(o.world, Key::O);
    EXPECT_TRUE(o.view->optionsOpen);
    testkit::Tap(o.world, Key::P);
    EXPECT_FALSE(o.view->optionsOpen);
    testkit::Tap(o.world, Key::P);
    EXPECT_TRUE(o.view->optionsOpen);
}

TEST(OptionsView, ThePanelEasesTowardItsPlaceAndStandsStillWhilePaused) {
    OptionsWorld o;
    o.Begin();
    EXPECT_FLOAT_EQ(o.PanelX(), 90);
    o.view->ToggleOptions(true);
    o.world.Step();
    // Each frame covers 10/60, a sixth, of the distance left: 90 becomes 75, and the next frame
    // makes it 62.5.
    EXPECT_NEAR(o.PanelX(), 90 - 90 * (10.0f / 60), 1e-3f);
    o.world.Step();
    EXPECT_NEAR(o.PanelX(), 75 * (1 - 10.0f / 60), 1e-3f);
    // With time scaled to zero a frame has no length, so the panel moves by nothing however many
    // frames run. The scale is shared by the whole program, so it is put back to 1 below.
    Time::SetTimeScale(0);
    const float paused = o.PanelX();
    o.world.Step(30);
    EXPECT_FLOAT_EQ(o.PanelX(), paused);
    Time::SetTimeScale(1);
    o.world.StepSeconds(2);
    // Taking a sixth of the remainder never reaches 0 exactly, so the test asks for a small
    // positive offset instead of equality.
    EXPECT_GT(o.PanelX(), 0) << "the approach never snaps";
    EXPECT_LT(o.PanelX(), 0.01f);
}

TEST(OptionsView, EveryToggleSoundsEvenWhenTheStateStaysAndSoundFxOffSilencesIt) {
    OptionsWorld o;
    o.Begin();
    o.view->ToggleOptions(false);
    o.world.Step();
    // Comparing the whole list demands exactly one sound and no stray tick, though the panel was
    // already closed.
    EXPECT_EQ(TakeSounds(o.world), std::vector<int>{ToggleSound});
    // The stored value is an off switch: 1 silences effects, while 0 or a missing key leaves them
    // on.
    Preferences::SetInt("SoundFX", 1);
    o.view->ToggleOptions(true);
    // A move from 0.5 to 0.95 would tick if effects were on.
    o.view->soundSlider->SetValue(0.95f);
    o.world.Step();
    EXPECT_TRUE(TakeSounds(o.world).empty());
    EXPECT_FLOAT_EQ(o.audio->volume, 0.95f) << "the volume still follows the slider";
}

TEST(UIManager, TheMusicSwitchStopsAndStartsTheTrackAndKeepsTheLevel) {
    OptionsWorld o;
    o.Begin();
    o.Open();
    ASSERT_TRUE(o.track->IsPlaying());
    // Kept for comparison at the end: switching music off must stop the track, not turn its level
    // down, or the player's setting would be lost.
    const float level = o.audio->musVolume;
    testkit::ClickButton(o.world, "Music");
    EXPECT_EQ(Preferences::GetInt("Music"), 1);
    EXPECT_FALSE(o.track->IsPlaying());
    EXPECT_FALSE(o.switches->musicOn->ActiveSelf());
    EXPECT_TRUE(o.switches->musicOff->ActiveSelf());
    testkit::ClickButton(o.world, "Music");
    EXPECT_EQ(Preferences::GetInt("Music"), 0);
    EXPECT_TRUE(o.track->IsPlaying());
    EXPECT_TRUE(o.switches->musicOn->ActiveSelf());
    EXPECT_FALSE(o.switches->musicOff->ActiveSelf());
    EXPECT_FLOAT_EQ(o.audio->musVolume, level);
}

TEST(UIManager, TheSoundSwitchIsStoredAndSilencesLaterEffects) {
    OptionsWorld o;
    o.Begin();
    o.Open();
    testkit::ClickButton(o.world, "Sounds");
    EXPECT_EQ(Preferences::GetInt("SoundFX"), 1);
    EXPECT_TRUE(o.switches->soundOff->ActiveSelf());
    EXPECT_FALSE(o.switches->soundOn->ActiveSelf());
    // Drops whatever played up to the click, so the check below sees only effects requested after
    // the switch went off.
    TakeSounds(o.world);
    o.view->ToggleOptions(true);
    o.view->soundSlider->SetValue(0.0f);
    o.world.Step();
    EXPECT_TRUE(TakeSounds(o.world).empty());
    testkit::ClickButton(o.world, "Sounds");
    EXPECT_EQ(Preferences::GetInt("SoundFX"), 0);
    EXPECT_TRUE(o.switches->soundOn->ActiveSelf());
}

// Values stored under "Music" and "SoundFX" before the panel is built; 0 stands for a key that is
// not written at all.
struct IconCase {
    int music;
    int sound;
};

class UIManagerIcons : public ::testing::TestWithParam<IconCase> {};

TEST_P(UIManagerIcons, TheIconsShowTheStoredSwitchesOnTheFirstFrame) {
    TestWorld world;
    // Zero is skipped on purpose, so the cases with 0 prove that a missing key reads as switched
    // on.
    if (GetParam().music) Preferences::SetInt("Music", GetParam().music);
    if (GetParam().sound) Preferences::SetInt("SoundFX", GetParam().sound);
    UIManager* ui = nullptr;
    {
        ConstructionScope scope(world.scene());
        ui = BuildOptionsPanel().switches;
    }
    world.Step();
    EXPECT_EQ(ui->musicOn->ActiveSelf(), GetParam().music == 0);
    EXPECT_EQ(ui->musicOff->ActiveSelf(), GetParam().music != 0);
    EXPECT_EQ(ui->soundOn->ActiveSelf(), GetParam().sound == 0);
    EXPECT_EQ(ui->soundOff->ActiveSelf(), GetParam().sound != 0);
}

// The four cases cover neither switch off, each one off alone, and both off with odd values: -3
// and 7 show that anything but 0 means off.
INSTANTIATE_TEST_SUITE_P(Cases, UIManagerIcons,
                         ::testing::Values(IconCase{0, 0}, IconCase{1, 0}, IconCase{0, 1}, IconCase{-3, 7}));

TEST(OptionsPanel, ResetProgressAsksOnceMoreBeforeItErasesEverything) {
    OptionsWorld o;
    Preferences::SetString("PlayerName", "Ada");
    Preferences::SetInt("HiScore", 420);
    // Music starts switched off, so the icon check at the end can only pass if the reset refreshed
    // the icons as well as erasing the key.
    Preferences::SetInt("Music", 1);
    o.Begin();
    o.Open();
    testkit::ClickButton(o.world, "Reset progress");
    EXPECT_TRUE(Preferences::HasKey("PlayerName")) << "the first press only asks";
    // While the panel waits for an answer, the button that asked is gone; it comes back after the
    // reset, as the last check shows.
    EXPECT_EQ(testkit::FindButton(o.world.scene(), "Reset progress"), nullptr);
    // Backing out must erase nothing and bring the first button back, because the next click needs
    // it.
    testkit::ClickButton(o.world, "Keep");
    EXPECT_TRUE(Preferences::HasKey("HiScore"));
    testkit::ClickButton(o.world, "Reset progress");
    testkit::ClickButton(o.world, "Yes, reset");
    EXPECT_FALSE(Preferences::HasKey("PlayerName"));
    EXPECT_FALSE(Preferences::HasKey("HiScore"));
    EXPECT_FALSE(Preferences::HasKey("Music"));
    EXPECT_TRUE(o.switches->musicOn->ActiveSelf()) << "the icons follow the erased switches";
    EXPECT_NE(testkit::FindButton(o.world.scene(), "Reset progress"), nullptr);
}

} // namespace
} // namespace zuno

namespace zuno {
namespace {

// With music switched off the track is silent; "Reset progress" erases the switch, so music reads
// on again, and the track must then play: what the switch shows is what the player hears.
TEST(OptionsPanel, AfterResetProgressTheMusicSwitchAndTheTrackAgree) {
    OptionsWorld o;
    o.Begin();
    // Calls the switch directly, since the panel has not been opened yet.
    o.switches->ChangeMusic();
    ASSERT_FALSE(o.track->IsPlaying());
    ASSERT_TRUE(o.switches->musicOff->ActiveSelf());
    o.Open();
    testkit::ClickButton(o.world, "Reset progress");
    testkit::ClickButton(o.world, "Yes, reset");
    EXPECT_TRUE(o.switches->musicOn->ActiveSelf());
    EXPECT_FALSE(o.switches->musicOff->ActiveSelf());
    EXPECT_TRUE(o.track->IsPlaying());
}

// On and off read differently, not only in their words: off is drawn dimmer.
TEST(OptionsPanel, TheSwitchesLookDifferentOnAndOff) {
    OptionsWorld o;
    o.Begin();
    for (const auto& [on, off] :
         {std::pair{o.switches->musicOn, o.switches->musicOff}, std::pair{o.switches->soundOn, o.switches->soundOff}}) {
        // One text of each pair is on an inactive object, but its component and colour can still
        // be read.
        const auto* shownOn = on->GetComponent<TextRenderer>();
        const auto* shownOff = off->GetComponent<TextRenderer>();
        ASSERT_NE(shownOn, nullptr);
        ASSERT_NE(shownOff, nullptr);
        // Opacity has to differ clearly: if on is drawn at 1.0, off must stay below 0.75.
        EXPECT_LT(shownOff->color.a, shownOn->color.a * 0.75f);
    }
}

TEST(OptionsPanel, ResetProgressErasesTheDailyRecordToo) {
    OptionsWorld o;
    Preferences::SetInt("DailyStreak", 6);
    Preferences::SetInt("DailyBest", 900);
    Preferences::SetString("DailyLast", "2026-12-26");
    o.Begin();
    o.Open();
    testkit::ClickButton(o.world, "Reset progress");
    testkit::ClickButton(o.world, "Yes, reset");
    // Each key is checked by name, so a failure tells which part of the daily record survived.
    for (const char* key : {"DailyStreak", "DailyBest", "DailyLast"}) EXPECT_FALSE(Preferences::HasKey(key)) << key;
}

} // namespace
} // namespace zuno
