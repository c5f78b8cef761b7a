#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "content/scenes/MainScene.h"
#include "mascot/Dude.h"
#include "mascot/SpeechBubble.h"
#include "menus/OptionsView.h"
#include "platform/backends/headless/RecordingBlitter.h"
#include "platform/store/Preferences.h"
#include "testkit/TestAudio.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// The play scene of the game with its mascot and its menu buttons, a fresh profile (so the
// introduction comes first) and every frame drawn into a recorder.
struct TutorialWorld {
    TestWorld world{5};
    RecordingBlitter recorder;
    Dude* dude = nullptr;
    OptionsView* options = nullptr;

    TutorialWorld() {
        world.backend.blitter = &recorder;
        testkit::AddTestAudio();
        MainSceneOptions main;
        main.wordList = TextAsset::FromString("cat\ndog\n");
        main.decorations = 0;
        main.mascot = true;
        main.menus = true;
        BuildMainScene(main);
        dude = testkit::FindComponent<Dude>(world.scene());
        options = testkit::FindComponent<OptionsView>(world.scene());
    }
    SpeechBubble& Bubble() { return *dude->bubble; }
    bool CueDrawn() const {
        const std::vector<std::string> names = recorder.Names();
        return std::find(names.begin(), names.end(), SpeechBubble::ContinueText) != names.end();
    }
    // Steps until the introduction's balloon is up and typing.
    void WaitForMessage() {
        for (int i = 0; i < 600 && !(Bubble().Shown() && !Bubble().Message().empty()); ++i) world.Step();
        world.StepSeconds(0.5f);
    }
};

// A message that has finished typing says that a press goes on; one still typing does not.
TEST(TutorialPress, AFinishedMessageShowsTapToContinueInItsBalloon) {
    TutorialWorld t;
    ASSERT_NE(t.dude, nullptr);
    t.WaitForMessage();
    ASSERT_TRUE(t.Bubble().Shown());
    ASSERT_FALSE(t.Bubble().done);
    EXPECT_FALSE(t.CueDrawn()) << "the cue shows while the message still types";
    for (int i = 0; i < 2000 && !t.Bubble().done; ++i) t.world.Step();
    t.world.Step();
    ASSERT_TRUE(t.Bubble().done);
    EXPECT_TRUE(t.CueDrawn());
    // Drawn inside the balloon, not beside it.
    const TextRenderer* cue = t.Bubble().continueCue.Get();
    ASSERT_NE(cue, nullptr);
    const Vector3 at = cue->transform().Position();
    const Vector3 balloon = t.Bubble().transform().Position();
    EXPECT_LT(std::abs(at.x - balloon.x), 4.5f);
    EXPECT_LT(std::abs(at.y - balloon.y), 1.5f);
}

// A press that skips or closes a message is used up: the Options button under it stays shut,
// and once the message is closed the same button opens the panel.
TEST(TutorialPress, APressThatSkipsOrClosesAMessagePressesNothingUnderIt) {
    TutorialWorld t;
    t.WaitForMessage();
    int presses = 0;
    while (t.dude->HasSomething() && presses < 8) {
        ASSERT_NO_FATAL_FAILURE(testkit::ClickButton(t.world, "Options"));
        ++presses;
        t.world.StepSeconds(0.6f);
        EXPECT_FALSE(t.options->optionsOpen) << "press " << presses << " opened the options under the message";
    }
    EXPECT_GE(presses, 2) << "the introduction needs a press to skip and one to close";
    t.world.StepSeconds(1.5f);
    testkit::ClickButton(t.world, "Options");
    t.world.StepSeconds(0.6f);
    EXPECT_TRUE(t.options->optionsOpen) << "with no message up the button works";
}

} // namespace
} // namespace zuno
