/*
 * Plays pointer input and direct calls against the buttons and their effects, then checks colours,
 * scales, sounds and click counts. The tests of the game's button share ButtonScene, a small
 * laid-out screen whose pointer events take effect as the world steps. The remaining tests build
 * just the component they need and call its handlers themselves.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/scenes/BootScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "presentation/Tweener.h"
#include "sceneflow/ActionButton.h"
#include "sceneflow/CustomButton.h"
#include "sceneflow/Manager.h"
#include "sceneflow/UIEffect.h"
#include "testkit/TestAudio.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::AddTestAudio;
using testkit::TakePlacedSounds;
using testkit::TakeSounds;
using testkit::TestWorld;

constexpr Color Caption{0.2f, 0.6f, 1, 1};

// The world is the first member, so it exists before any object is created and is destroyed last.
// The click action captures this, so a ButtonScene must stay where it was built. The caption
// colour is set before the closing step, and the hover test later finds it in the button's own
// color.
struct ButtonScene {
    TestWorld world;
    CustomButton* button = nullptr;
    int clicks = 0;

    ButtonScene() {
        world.MainCamera();
        AddTestAudio();
        CreateGameObject("Tweener")->AddComponent<Tweener>();
        GameObject* canvas = CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        // Centred 200 units right of the middle of a 1280 × 720 screen.
        button = MakeLabelledButton(canvas->transform(), "Play again", [this] { ++clicks; }, {200, 0});
        button->text->color = Caption;
        button->img->color = Caption;
        world.Step();
    }

    void Click() {
        // The button's centre: 1280 / 2 + 200 = 840 across and 720 / 2 = 360 up or down.
        world.PointerToScreen({840, 360});
        world.Press();
        world.Release();
        world.Step();
    }
};

TEST(CustomButton, HoverTurnsItWhiteAndLeavingGivesBothTheCaptionColour) {
    ButtonScene s;
    s.button->img->color = Color(0.9f, 0.1f, 0.1f, 1); // the image's own colour is not kept
    s.world.PointerToScreen({840, 360});
    s.world.Step();
    EXPECT_EQ(s.button->text->color, Color::White());
    EXPECT_EQ(s.button->img->color, Color::White());
    // Hovering whitens the text and the image but leaves this field alone, so the caption colour
    // is still there to be given back.
    EXPECT_EQ(s.button->color, Caption);

    s.world.PointerToScreen({10, 10});
    s.world.Step();
    EXPECT_EQ(s.button->text->color, Caption);
    EXPECT_EQ(s.button->img->color, Caption);
}

TEST(CustomButton, EveryClickPlaysAKeySoundAndATickBeforeItsActions) {
    ButtonScene s;
    // Drops anything played during set-up, so the first click's list holds that click's two sounds
    // alone.
    TakeSounds(s.world);
    std::set<int> keys;
    // Enough rounds to meet all four key sounds. If the picks are even and independent, the chance
    // of missing one is about 4 × 0.75^40, or 1 in 25 000.
    for (int i = 0; i < 40; ++i) {
        s.Click();
        const auto played = TakePlacedSounds(s.world);
        ASSERT_EQ(played.size(), 2u);
        EXPECT_GE(played[0].index, 4);
        EXPECT_LE(played[0].index, 7);
        EXPECT_EQ(played[1].index, 10);
        // At the button's point on screen, taken into the world by the main camera.
        const Vector3 expected = Camera::Main()->ScreenToWorldPoint({840, 360, 0});
        EXPECT_NEAR(played[1].position.x, expected.x, 1e-4f);
        EXPECT_NEAR(played[1].position.y, expected.y, 1e-4f);
        keys.insert(played[0].index);
    }
    EXPECT_EQ(s.clicks, 40);
    EXPECT_EQ(keys, (std::set<int>{4, 5, 6, 7}));

    // The sounds play even when the button itself ignores the click.
    s.button->interactable = false;
    s.Click();
    EXPECT_EQ(TakeSounds(s.world).size(), 2u);
    EXPECT_EQ(s.clicks, 40);
}

TEST(UIEffect, PressesSqueezeAndReleasesRestoreStepByStep) {
    TestWorld world;
    auto* first = CreateGameObject("Effects")->AddComponent<UIEffect>();
    CreateGameObject("More effects")->AddComponent<UIEffect>();
    // The first component keeps the shared instance; a later one does not replace it.
    EXPECT_EQ(UIEffect::instance.Get(), first);

    Transform& control = CreateGameObject("Control")->transform();
    first->OnPointDownBtn(&control);
    EXPECT_NEAR(control.LocalScale().x, 0.9f, 1e-6f);
    // Each press multiplies the present scale, 0.9 × 0.9 = 0.81, rather than setting a fixed one.
    // Two presses therefore need two releases to come back to 1, and an unpaired call would leave
    // the control at the wrong size.
    first->OnPointDownBtn(&control);
    EXPECT_NEAR(control.LocalScale().x, 0.81f, 1e-6f);
    EXPECT_NEAR(control.LocalScale().z, 0.81f, 1e-6f);
    first->OnPointUpBtn(&control);
    first->OnPointUpBtn(&control);
    EXPECT_NEAR(control.LocalScale().y, 1.0f, 1e-6f);
}

TEST(UIEffect, AGameButtonIsSqueezedOnlyWhilePressedEvenWhenReleasedElsewhere) {
    ButtonScene s;
    Transform& tf = s.button->transform();
    s.world.PointerToScreen({840, 360});
    s.world.Press();
    s.world.Step();
    EXPECT_NEAR(tf.LocalScale().x, 0.9f, 1e-6f);
    // The pointer leaves with the press still held, so the release lands off the button. The
    // button must still get its size back, but no click is counted.
    s.world.PointerToScreen({10, 10});
    s.world.Step();
    s.world.Release();
    s.world.Step();
    EXPECT_NEAR(tf.LocalScale().x, 1.0f, 1e-6f);
    EXPECT_EQ(s.clicks, 0);
}

TEST(ActionButton, HoverGrowsAndTintsTheBorderAndHoverInTwiceStaysAtItsSize) {
    TestWorld world;
    CreateGameObject("Tweener")->AddComponent<Tweener>();
    GameObject* go = CreateGameObject("Action");
    auto* action = go->AddComponent<ActionButton>();
    // The border is wired up before the first hover, which tints it.
    action->border = Ref(go->AddComponent<Image>());

    action->HoverIn();
    world.StepSeconds(0.1f);
    // A second hover 0.1 s after the first. The target is the fixed size 1.05; growing from the
    // present size instead could end as high as 1.05 × 1.05 = 1.1025.
    action->HoverIn();
    world.StepSeconds(0.5f);
    // The tween engine ends a tween at its last step, within a hair of the target.
    EXPECT_NEAR(go->transform().LocalScale().x, 1.05f, 1e-3f);
    EXPECT_NEAR(go->transform().LocalScale().z, 1.05f, 1e-3f);
    EXPECT_EQ(action->border->color, Color::Rgb(255, 235, 4));

    action->HoverOut();
    world.StepSeconds(0.5f);
    EXPECT_NEAR(go->transform().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(action->border->color, Color::White());
}

TEST(Manager, ASecondOneRemovesItsOwnObject) {
    TestWorld world;
    auto* first = CreateGameObject("Manager")->AddComponent<Manager>();
    GameObject* copy = CreateGameObject("Manager copy");
    copy->AddComponent<Manager>();
    // Checked without a step in between: the copy is already dead when AddComponent returns, so
    // code that adds a second Manager must not go on using its object.
    EXPECT_FALSE(copy->IsAlive());
    EXPECT_EQ(Manager::Instance.Get(), first);
}

} // namespace
} // namespace zuno
