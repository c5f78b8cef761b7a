/*
 * Follows on-screen messages from the call that shows them until they have faded. HudFixture wires
 * a HudManager to a text line, a world canvas and a template for floating texts; the tests then
 * call DisplayMessage or ShowStatus and step frames while watching alpha, position and lifetime.
 * Message timing is counted in frames of a sixtieth of a second, and also holds when the time
 * scale is zero.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/render/Renderers.h"
#include "presentation/FlyingText.h"
#include "presentation/HudManager.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {
namespace {

// The prefab carries a function that builds the object, so the text component and the FlyingText
// are created when it is run and not here.
Prefab<FlyingText> StatusTemplate() {
    return Prefab<FlyingText>{[] {
        GameObject* go = CreateGameObject("Status");
        go->AddComponent<TextRenderer>();
        return go->AddComponent<FlyingText>();
    }};
}

struct HudFixture {
    TestWorld world;
    HudManager* hud;
    TextRenderer* line;
    Transform* canvas;

    HudFixture() {
        ConstructionScope scope(world.scene());
        GameObject* go = CreateGameObject("HUD");
        hud = go->AddComponent<HudManager>();
        line = CreateGameObject("Message", &go->transform())->AddComponent<TextRenderer>();
        canvas = &CreateGameObject("World canvas")->transform();
        // A depth of 5 makes local and world positions differ, which lets the status test tell
        // whether the text was placed relative to the canvas.
        canvas->SetPosition({0, 0, 5});
        hud->infoDisplay = Ref(line);
        hud->worldCanvas = Ref(canvas);
        hud->flyingText = StatusTemplate();
    }
};

TEST(HudManager, KeepsTheLineTransparentUntilAMessageComes) {
    HudFixture f;
    f.world.Step();
    EXPECT_EQ(f.line->color, Color(1, 1, 1, 0));
}

TEST(HudManager, MessageHoldsForItsDelayThenFadesOverASecond) {
    HudFixture f;
    f.world.Step();
    // No delay is given, and the hold turns out to be one second: full alpha through frame 60,
    // half at frame 90, nothing at 120.
    f.hud->DisplayMessage("Well done");
    EXPECT_EQ(f.line->text, "Well done");
    for (int i = 1; i <= 60; ++i) {
        f.world.Step();
        ASSERT_EQ(f.line->color.a, 1) << "frame " << i;
    }
    f.world.Step(30);
    EXPECT_NEAR(f.line->color.a, 0.5f, 1e-4);
    f.world.Step(30);
    EXPECT_NEAR(f.line->color.a, 0, 1e-4);
    f.world.Step(60);
    EXPECT_EQ(f.line->color.a, 0);
    EXPECT_EQ(f.hud->messageAlpha, 0);
}

TEST(HudManager, NewMessageDuringTheFadeRestoresAndRestartsTheHold) {
    HudFixture f;
    f.hud->DisplayMessage("First", 0.5f);
    // Half a second of hold and half a second of fade leave the alpha near 0.5.
    f.world.Step(60);
    ASSERT_LT(f.line->color.a, 0.6f);
    f.hud->DisplayMessage("Second", 2);
    EXPECT_EQ(f.line->color.a, 1);
    // Just short of the new hold of 2 s; had the first message's timing gone on, the line would be
    // transparent by now.
    f.world.StepSeconds(1.9f);
    EXPECT_EQ(f.line->color.a, 1);
    EXPECT_EQ(f.line->text, "Second");
}

TEST(HudManager, FadeRunsInRealTimeEvenWhileTheGameIsPaused) {
    HudFixture f;
    f.world.Step();
    f.hud->DisplayMessage("Paused", 1);
    Time::SetTimeScale(0);
    // 90 frames are one second of hold and half a second of fade. The 31 that follow end at frame
    // 121, one past the end of the fade.
    f.world.Step(90);
    EXPECT_NEAR(f.line->color.a, 0.5f, 1e-4);
    f.world.Step(31);
    EXPECT_EQ(f.line->color.a, 0);
}

TEST(HudManager, WithoutALineLogsAndChangesNothing) {
    HudFixture f;
    // The line object still exists, so its empty text shows that the manager did not write to it
    // by another route.
    f.hud->infoDisplay = nullptr;
    f.hud->DisplayMessage("Lost", 3);
    EXPECT_TRUE(f.world.log().Contains("Message display area not set!"));
    EXPECT_EQ(f.hud->messageAlpha, 0);
    EXPECT_EQ(f.line->text, "");
}

TEST(HudManager, ASecondHudRemovesItself) {
    HudFixture f;
    GameObject* copy = CreateGameObject("HUD copy");
    // The duplicate is gone as soon as AddComponent returns, without a frame being run, and the
    // shared instance stays the first one.
    copy->AddComponent<HudManager>();
    EXPECT_FALSE(copy->IsAlive());
    EXPECT_EQ(HudManager::Instance.Get(), f.hud);
}

TEST(FlyingText, RisesShrinksFadesAndRemovesItself) {
    HudFixture f;
    f.world.Step();
    f.hud->ShowStatus(2, 3, "+10", Color(1, 0.5f, 0, 1));
    ASSERT_EQ(f.canvas->ChildCount(), 1);
    Transform* status = f.canvas->GetChild(0);
    TextRenderer* label = status->gameObject().GetComponent<TextRenderer>();
    EXPECT_EQ(label->text, "+10");
    EXPECT_EQ(status->LocalPosition(), Vector3(2, 4, 0)); // on the canvas, one unit above the point
    EXPECT_EQ(status->Position(), Vector3(2, 4, 5));

    // This reference turns false once the component is destroyed. The plain pointers do not, so
    // the loop reads through them just while it holds, and keeps the last values for the checks
    // afterwards.
    Ref<FlyingText> flying(status->gameObject().GetComponent<FlyingText>());
    float lastY = status->LocalPosition().y;
    float smallest = 1;
    int frames = 0;
    int fadedAt = -1;
    // The limit of 200 frames ends the loop even if the text never removes itself.
    while (flying && frames < 200) {
        lastY = status->LocalPosition().y;
        smallest = std::min(smallest, status->LocalScale().x);
        EXPECT_EQ(label->color.r, 1);
        EXPECT_EQ(label->color.g, 0.5f);
        if (fadedAt < 0 && flying->alpha <= 0) fadedAt = frames;
        f.world.Step();
        ++frames;
    }
    // The text climbs 2 units from its start at 4; the last reading may be one frame off, hence
    // the 1/60.
    EXPECT_NEAR(lastY - 4, 2, 1.0f / 60 + 1e-4);
    EXPECT_NEAR(smallest, 0.5f, 0.01f);
    EXPECT_NEAR(fadedAt, 120, 1);   // two seconds of fade
    EXPECT_EQ(frames, fadedAt + 1); // removed on the frame after the alpha reached 0
    EXPECT_EQ(f.canvas->ChildCount(), 0);
}

} // namespace
} // namespace zuno::testkit
