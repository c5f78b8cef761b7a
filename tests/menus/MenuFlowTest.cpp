/*
 * Plays through the menus as a player would, with simulated pointer and keys, and checks which
 * scene, music or quit request follows. Tests either boot the game and walk from the start menu,
 * or load one scene directly. Scene changes take several frames, so the tests step until the
 * wanted scene is active and then wait a moment before the next input. The stored player name
 * decides the path: without one, Start leads to the name scene first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MenuFixture.h"
#include "app/Autoplay.h"
#include "audio/AudioManager.h"
#include "content/GameAudio.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/NameScene.h"
#include "content/scenes/StartScene.h"
#include "content/sounds/SoundSet.h"
#include "platform/core/Time.h"
#include "platform/store/Preferences.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "presentation/Appearer.h"
#include "sceneflow/SceneNames.h"
#include "testkit/TestAudio.h"

namespace zuno {
namespace {

using testkit::StepUntilScene;
using testkit::TestWorld;

const char* const Words = "cat\ndog\nbird\nfish\nant\nbee\nowl\nemu\nyak\nelk\n";

// Every scene of the game, as the desktop registers them, behind the first scene's services.
void RegisterGame(
    TestWorld& world, std::function<void()> addAudio = [] { testkit::AddTestAudio(); }) {
    // Nothing is loaded yet; the audio function is handed to the boot scene, so a test can put a
    // real audio manager in place of the test audio.
    auto& scenes = world.engine().scenes();
    testkit::RegisterMenuScenes(scenes, TextAsset::FromString(Words));
    BootScene::Register(scenes, std::move(addAudio), SceneNames::Start);
}

// The game-over card's button with `caption` (the play scene has a "Menu" button of its own too).
CustomButton* CardButton(Scene& scene, const std::string& caption) {
    // Gives nullptr until the card is shown, so callers first let time pass after the game ends.
    for (const auto& o : scene.Objects())
        if (auto* b = o->GetComponent<CustomButton>();
            b && b->text && b->text->text == caption && o->ActiveInHierarchy() && b->GetComponentInParent<Appearer>())
            return b;
    return nullptr;
}

TEST(MenuFlow, StartNameAndPlayToTheEndThenBackToTheMenuAndStraightToPlay) {
    TestWorld world(7);
    RegisterGame(world);
    world.engine().scenes().LoadNow(SceneNames::Boot);
    ASSERT_TRUE(StepUntilScene(world, SceneNames::Start));
    world.StepSeconds(1);

    testkit::ClickButton(world, "Start");
    ASSERT_TRUE(StepUntilScene(world, SceneNames::Name)) << "no name is stored yet";
    world.StepSeconds(1); // the blinders open and the field takes the focus
    world.Type("Ada");
    // The typed text gets a frame of its own before Return confirms it.
    world.Step();
    testkit::Tap(world, Key::Return);
    EXPECT_EQ(Preferences::GetString("PlayerName"), "Ada");
    ASSERT_TRUE(StepUntilScene(world, "Main"));
    world.StepSeconds(1);

    Hand* hand = FindPlayDriver(world.scene());
    ASSERT_NE(hand, nullptr);
    AutoplayBot bot(world.engine());
    bot.Attach(hand);
    // The bound makes a game that never ends fail the check below instead of hanging the run.
    for (int frame = 0; frame < 400000 && !hand->IsGameOver(); ++frame) {
        bot.BeforeFrame();
        world.Step();
    }
    ASSERT_TRUE(hand->IsGameOver());
    // Shows that the game ended through the bot's play and not before it placed anything.
    EXPECT_GT(bot.Placements(), 0);
    world.StepSeconds(1.5f);

    CustomButton* menu = CardButton(world.scene(), "Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(CardButton(world.scene(), "Play again"), nullptr);
    testkit::Click(world, *menu);
    ASSERT_TRUE(StepUntilScene(world, SceneNames::Start));
    EXPECT_FALSE(world.engine().QuitRequested());
    world.StepSeconds(1);

    testkit::ClickButton(world, "Start");
    world.StepSeconds(0.2f);
    // The name scene waits for typing, so reaching play with no further input shows that it was
    // skipped.
    ASSERT_TRUE(StepUntilScene(world, "Main")) << "with a stored name Start leads straight to play";
}

TEST(MenuFlow, ThePlaySceneMenuButtonLeadsBackToTheStartMenu) {
    TestWorld world(3);
    RegisterGame(world);
    // Stored before booting, so that Start goes straight to play.
    Preferences::SetString("PlayerName", "Bo");
    world.engine().scenes().LoadNow(SceneNames::Boot);
    ASSERT_TRUE(StepUntilScene(world, SceneNames::Start));
    world.StepSeconds(1);
    testkit::Tap(world, Key::Return); // Return means nothing on the start menu
    // The button is only found if the Return before it left the start menu in place.
    testkit::ClickButton(world, "Start");
    ASSERT_TRUE(StepUntilScene(world, "Main"));
    world.StepSeconds(1);
    // The game is still running, so there is no card yet and the button found is the play scene's
    // own.
    testkit::ClickButton(world, "Menu");
    EXPECT_TRUE(StepUntilScene(world, SceneNames::Start));
}

TEST(MenuFlow, TheMenusPlayTheMenuTrackAndThePlaySceneThePlayTrack) {
    TestWorld world(4);
    // The function below holds this by reference, so it has to live at least until the boot scene
    // has called it.
    const SoundSet sounds = SoundSet::Synthesize();
    RegisterGame(world, [&sounds] { AddAudioManager(sounds); });
    Preferences::SetString("PlayerName", "Cy");
    world.engine().scenes().LoadNow(SceneNames::Boot);
    ASSERT_TRUE(StepUntilScene(world, SceneNames::Start));
    world.StepSeconds(1);
    // The same pointer is used again after the change to play, so the manager must outlive the
    // scene it was fetched in.
    AudioManager* audio = AudioManager::Instance.Get();
    ASSERT_NE(audio, nullptr);
    // Both tracks are indexed below: 1 is the menu's, 0 the play scene's.
    ASSERT_EQ(audio->musics.size(), 2u);
    EXPECT_EQ(audio->curMusic.Get(), audio->musics[1].Get());
    EXPECT_TRUE(audio->curMusic->IsPlaying());
    testkit::ClickButton(world, "Start");
    ASSERT_TRUE(StepUntilScene(world, "Main"));
    world.StepSeconds(1);
    EXPECT_EQ(audio->curMusic.Get(), audio->musics[0].Get());
    EXPECT_TRUE(audio->curMusic->IsPlaying());
}

// Both tests on this suite run for each scene in its list, one where quitting is possible and one
// where it is not.
class HoldEscape : public ::testing::TestWithParam<const char*> {};

TEST_P(HoldEscape, HoldingEscapeQuitsFromEveryScene) {
    TestWorld world;
    RegisterGame(world);
    world.engine().scenes().LoadNow(GetParam());
    world.Step(2);
    world.KeyDown(Key::Escape);
    // The key stays down over both waits: 1.4 seconds must not quit yet, 1.6 in all must. Letting
    // go sooner therefore keeps the game open.
    world.StepSeconds(1.4f);
    EXPECT_FALSE(world.engine().QuitRequested());
    world.StepSeconds(0.2f);
    EXPECT_TRUE(world.engine().QuitRequested());
    EXPECT_TRUE(world.log().Contains("Quit"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, HoldEscape, ::testing::Values("Start", "Name", "Main"));

TEST(MenuFlow, TheQuitButtonQuits) {
    TestWorld world;
    RegisterGame(world);
    world.engine().scenes().LoadNow(SceneNames::Start);
    world.Step(2);
    EXPECT_FALSE(world.engine().QuitRequested());
    testkit::ClickButton(world, "Quit");
    // Checked right after the click's own three frames, so the button has to act without a delay.
    EXPECT_TRUE(world.engine().QuitRequested());
}

// In a browser tab the game cannot close itself: no scene offers a way to quit, and holding
// Escape does nothing.
TEST_P(HoldEscape, NothingOffersToQuitWhereTheGameCannot) {
    TestWorld world;
    // Set before the scene loads, because the scene must come up without its quit button and hint.
    world.engine().SetCanQuit(false);
    RegisterGame(world);
    world.engine().scenes().LoadNow(GetParam());
    world.Step(2);
    EXPECT_EQ(testkit::FindButton(world.scene(), "Quit"), nullptr);
    EXPECT_EQ(world.scene().Find("HoldEscHint"), nullptr);
    world.KeyDown(Key::Escape);
    // Longer than the 1.6 seconds that are enough to quit where the game can.
    world.StepSeconds(2);
    EXPECT_FALSE(world.engine().QuitRequested());
}

} // namespace
} // namespace zuno
