#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "content/GameAudio.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/MainScene.h"
#include "platform/ui/RectTransform.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "presentation/Appearer.h"
#include "sceneflow/CustomButton.h"
#include "sceneflow/SceneChanger.h"
#include "sceneflow/SceneNames.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

CustomButton* FindButton(Scene& scene, const std::string& caption) {
    for (const auto& o : scene.Objects())
        if (auto* b = o->GetComponent<CustomButton>();
            b && b->text && b->text->text == caption && o->ActiveInHierarchy())
            return b;
    return nullptr;
}

// The whole start of the game as the desktop runs it: the first scene with its services, then
// the play scene behind the blinders; the game-over card's "Play again" starts a fresh game.
TEST(GameFlow, BootLeadsToPlayAndPlayAgainStartsAFreshGame) {
    testkit::TestWorld world(9);
    const SoundSet sounds = SoundSet::Synthesize();
    MainSceneOptions options;
    options.wordList = TextAsset::FromString("cat\ndog\nbird\n");
    RegisterMainScene(world.engine().scenes(), options);
    BootScene::Register(
        world.engine().scenes(), [&sounds] { AddAudioManager(sounds); }, "Main");
    world.engine().scenes().LoadNow(SceneNames::Boot);
    world.StepSeconds(1.5f);

    Hand* first = FindPlayDriver(world.scene());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world.engine().scenes().ActiveSceneName(), "Main");
    ASSERT_TRUE(AudioManager::Instance);
    EXPECT_TRUE(AudioManager::Instance->curMusic && AudioManager::Instance->curMusic->IsPlaying());
    EXPECT_TRUE(first->Current()); // the first block is in the hand

    // Show the game-over card and press its first button.
    first->gameOver->Show();
    world.StepSeconds(0.5f);
    CustomButton* again = FindButton(world.scene(), "Play again");
    ASSERT_NE(again, nullptr);
    const Vector2 centre = again->GetComponent<RectTransform>()->ScreenRect().Center();
    world.PointerToScreen(centre);
    world.Step();
    world.Press();
    world.Step();
    world.Release();
    world.Step();
    Ref<Hand> old(first);
    world.StepSeconds(1.5f);

    EXPECT_FALSE(old);
    Hand* fresh = FindPlayDriver(world.scene());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->score->Total(), 0);
    EXPECT_TRUE(fresh->Current());
    EXPECT_TRUE(SceneChanger::Instance); // the services survived the change
    EXPECT_TRUE(AudioManager::Instance);
}

} // namespace
} // namespace zuno
