/*
 * Drives scene changes frame by frame and checks when the panels close, when the scene loads and
 * when the panels open again. Time moves only as the world is stepped, 60 steps to the second, so
 * 0.3 s is 18 steps and 0.1 s is 6. Taking the sounds also empties their list, so each check hears
 * just what was played since the one before. The last test runs the blinders alone, without a
 * changer.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/scenes/BootScene.h"
#include "presentation/Tweener.h"
#include "sceneflow/Blinders.h"
#include "sceneflow/SceneChanger.h"
#include "sceneflow/SceneNames.h"
#include "testkit/TestAudio.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::AddTestAudio;
using testkit::TakeSounds;
using testkit::TestWorld;

// Closing and opening play this same pair, so a list of sounds tells how many movements were heard
// but not which way they went.
const std::vector<int> Swoosh{29, 9};
// The x scale tells open from closed: 0 is open, 1 is closed. The height is 5 only until the first
// opening brings it to 2, and later closings keep it at 2.
constexpr Vector3 OpenScale{0, 2, 1};
constexpr Vector3 ClosedScale{1, 2, 1};
constexpr Vector3 ClosedAtStart{1, 5, 1};

// The first scene as the game lays it out, plus two plain scenes that count their loads.
struct Flow {
    TestWorld world;
    std::map<std::string, int> loads;
    SceneChanger* changer = nullptr;

    explicit Flow(const std::string& sceneToLoadAtStart = "") {
        for (const char* name : {"A", "B"})
            world.engine().scenes().Register(name, [this, name](Scene&) {
                ++loads[name];
                // A marker object, "InA" or "InB", lets a test see that the scene's content is
                // really there and not just that its loader ran.
                CreateGameObject(std::string("In") + name);
            });
        BootScene::Register(
            world.engine().scenes(), [] { AddTestAudio(); }, sceneToLoadAtStart);
        world.engine().scenes().LoadNow(SceneNames::Boot);
        changer = SceneChanger::Instance.Get();
    }

    Blinders& blinders() { return *changer->blinders.Get(); }
    Vector3 LeftScale() { return blinders().left->LocalScale(); }
    Vector3 RightScale() { return blinders().right->LocalScale(); }
    Vector3 SpinnerScale() { return changer->spinner->LocalScale(); }

    // Past the opening at start, with the sounds so far dropped.
    void Settle() {
        // Long enough for the opening 0.5 s after the first frame and for the panels to finish
        // moving. A test that skipped this would find the start-up sounds mixed with its own.
        world.StepSeconds(1);
        TakeSounds(world);
    }
};

void ExpectScale(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(SceneChanger, OneChangeClosesLoadsAfterTheBlindersAndOpensOnTheNewScene) {
    Flow flow;
    flow.Settle();
    ASSERT_TRUE(flow.blinders().isOpen);
    ExpectScale(flow.LeftScale(), OpenScale);

    flow.changer->ChangeScene("A");
    EXPECT_EQ(TakeSounds(flow.world), Swoosh);
    // 17 / 60 s is about 0.283 s, one frame short of the 0.3 s wait.
    flow.world.Step(17);
    EXPECT_EQ(flow.loads["A"], 0);
    flow.world.Step(); // 0.3 s: the load starts and completes at this frame's end
    EXPECT_EQ(flow.loads["A"], 1);
    EXPECT_NE(flow.world.scene().Find("InA"), nullptr);
    EXPECT_TRUE(TakeSounds(flow.world).empty());

    // The next frame sees the load done; 0.1 s later the blinders open.
    flow.world.Step(6);
    // The first of these six frames sees the finished load and the other five are one short of 0.1
    // s, so the opening falls on the seventh.
    EXPECT_TRUE(TakeSounds(flow.world).empty());
    ExpectScale(flow.LeftScale(), ClosedScale);
    ExpectScale(flow.RightScale(), ClosedScale);
    ExpectScale(flow.SpinnerScale(), Vector3::One());
    flow.world.Step();
    EXPECT_EQ(TakeSounds(flow.world), Swoosh);
    flow.world.StepSeconds(0.4f);
    ExpectScale(flow.LeftScale(), OpenScale);
    ExpectScale(flow.SpinnerScale(), Vector3::Zero());
    EXPECT_TRUE(flow.blinders().isOpen);
    // The finished load is let go once the change is over; a value left here means a change is
    // still waiting.
    EXPECT_EQ(flow.changer->operation, nullptr);
}

TEST(SceneChanger, TwoChangesWithinTheClosingLoadOnlyTheSecondScene) {
    Flow flow;
    flow.Settle();

    flow.changer->ChangeScene("A");
    flow.world.Step(10);
    flow.changer->ChangeScene("B");
    // The panels were already closing: the second Close is silent.
    EXPECT_EQ(TakeSounds(flow.world), Swoosh);
    // This reaches frame 27 from the first call, past frame 18 where "A" would have loaded. The
    // second call replaces the first one's wait instead of adding another load.
    flow.world.Step(17);
    EXPECT_EQ(flow.loads["B"], 0); // 0.3 s counts from the second call
    flow.world.Step();
    EXPECT_EQ(flow.loads["B"], 1);
    // Two more seconds give a late load of "A", or a second opening, time to show itself.
    flow.world.StepSeconds(2);
    EXPECT_EQ(flow.loads["A"], 0);
    EXPECT_EQ(flow.loads["B"], 1);
    EXPECT_EQ(TakeSounds(flow.world), Swoosh); // the one opening
}

TEST(SceneChanger, ChangeWithoutClosingStillLoadsAndOpensWithItsSounds) {
    Flow flow;
    flow.Settle();

    // The second argument silences the change and the third says whether to close the panels
    // first. Here the sounds stay on and the panels are left open.
    flow.changer->ChangeScene("A", false, false);
    flow.world.Step(5);
    EXPECT_TRUE(TakeSounds(flow.world).empty());
    ExpectScale(flow.LeftScale(), OpenScale);
    ExpectScale(flow.SpinnerScale(), Vector3::Zero());
    // 5 + 13 = 18 frames: the 0.3 s wait runs even when there is no closing to wait for.
    flow.world.Step(13);
    EXPECT_EQ(flow.loads["A"], 1);
    flow.world.StepSeconds(0.5f);
    // Open runs on open panels: both sounds, nothing moves.
    EXPECT_EQ(TakeSounds(flow.world), Swoosh);
    ExpectScale(flow.LeftScale(), OpenScale);
    EXPECT_TRUE(flow.blinders().isOpen);
}

TEST(SceneChanger, ASilentChangeMovesThePanelsWithoutTheirSounds) {
    Flow flow;
    flow.Settle();

    flow.changer->ChangeScene("A", true);
    // About frame 22, between the load on frame 18 and the opening on frame 25.
    flow.world.StepSeconds(0.37f); // closed, the load done, the opening not yet begun
    ExpectScale(flow.LeftScale(), ClosedScale);
    EXPECT_EQ(flow.loads["A"], 1);
    flow.world.StepSeconds(1);
    EXPECT_EQ(flow.loads["A"], 1);
    ExpectScale(flow.LeftScale(), OpenScale);
    EXPECT_TRUE(flow.blinders().isOpen);
    EXPECT_TRUE(TakeSounds(flow.world).empty());

    // The next change is heard again, closing and opening.
    flow.changer->ChangeScene("B");
    // One second holds the whole change, so the closing pair and the opening pair are both in the
    // list. Silence belongs to one call and does not carry over.
    flow.world.StepSeconds(1);
    EXPECT_EQ(flow.loads["B"], 1);
    EXPECT_EQ(TakeSounds(flow.world), (std::vector<int>{29, 9, 29, 9}));
}

TEST(SceneChanger, TheStartUpLoadIsSilentSoTheFirstSceneOpensWithOneSwoosh) {
    Flow flow("A");
    flow.world.StepSeconds(1);
    EXPECT_EQ(flow.loads["A"], 1);
    ExpectScale(flow.LeftScale(), OpenScale);
    // The load on frame 19 puts the changer's own opening on frame 26, ahead of the blinders' on
    // frame 31. Were the first not silent, the pair would be heard twice, because opening open
    // panels still plays it.
    EXPECT_EQ(TakeSounds(flow.world), Swoosh); // the blinders' own opening at 0.5 s
}

TEST(SceneChanger, StartUpKeepsThePanelsClosedAndOpensThemAtHalfASecond) {
    // An unknown start scene never reports done: the panels open at 0.5 s all the same.
    Flow flow("Nowhere");
    flow.world.Step(); // the first frame
    ExpectScale(flow.LeftScale(), ClosedAtStart);
    ExpectScale(flow.RightScale(), ClosedAtStart);
    EXPECT_FALSE(flow.blinders().isOpen);
    EXPECT_TRUE(TakeSounds(flow.world).empty()); // the changer's Close did nothing
    flow.world.StepSeconds(0.25f);
    ExpectScale(flow.SpinnerScale(), Vector3::One());
    // 0.25 s was 15 frames, so this makes 29 after the first frame, one short of the 30 in 0.5 s.
    flow.world.Step(29 - 15);
    EXPECT_TRUE(TakeSounds(flow.world).empty());
    flow.world.Step(); // 0.5 s after the first frame
    EXPECT_EQ(TakeSounds(flow.world), Swoosh);
    flow.world.StepSeconds(0.5f);
    ExpectScale(flow.LeftScale(), OpenScale);
    EXPECT_NE(flow.changer->operation, nullptr); // still waiting for a load that never comes
}

TEST(SceneChanger, StartUpSceneLoadsThreeTenthsAfterTheFirstFrame) {
    Flow known("A");
    // The wait begins in the first frame, not before it, so 18 steps cover only 17 frames of
    // waiting and the load comes on the 19th.
    known.world.Step(18);
    EXPECT_EQ(known.loads["A"], 0);
    known.world.Step();
    EXPECT_EQ(known.loads["A"], 1);
}

TEST(SceneChanger, LoadingTheFirstSceneAgainKeepsOneChangerAndItsServices) {
    Flow flow;
    flow.Settle();
    // Taken before the first scene is loaded again, so the checks below can tell the same services
    // from newly made ones.
    Tweener* tweener = Tweener::Instance.Get();
    AudioManager* audio = AudioManager::Instance.Get();

    flow.changer->ChangeScene(SceneNames::Boot);
    flow.world.StepSeconds(1);
    flow.changer->ChangeScene("A");
    flow.world.StepSeconds(1);

    int changers = 0;
    // Walks the objects because Instance names one changer and would not reveal a second living
    // beside it. Dead objects are passed over.
    for (const auto& go : flow.world.scene().Objects())
        if (go->IsAlive() && go->GetComponent<SceneChanger>()) ++changers;
    EXPECT_EQ(changers, 1);
    EXPECT_EQ(SceneChanger::Instance.Get(), flow.changer);
    EXPECT_EQ(Tweener::Instance.Get(), tweener);
    EXPECT_EQ(AudioManager::Instance.Get(), audio);
    EXPECT_EQ(flow.loads["A"], 1);
    EXPECT_TRUE(flow.blinders().isOpen);
    ExpectScale(flow.LeftScale(), OpenScale);
}

TEST(Blinders, CloseOnClosedIsSilentAndOpenOnOpenPlaysBothSounds) {
    TestWorld world;
    AddTestAudio();
    CreateGameObject("Tweener")->AddComponent<Tweener>();
    GameObject* go = CreateGameObject("Blinders");
    auto* blinders = go->AddComponent<Blinders>();
    blinders->startsOpen = true;
    blinders->left = Ref(&CreateGameObject("Left", &go->transform())->transform());
    blinders->right = Ref(&CreateGameObject("Right", &go->transform())->transform());
    // Nothing lays these panels out, so their scales are set by hand to agree with startsOpen.
    blinders->left->SetLocalScale(OpenScale);
    blinders->right->SetLocalScale(OpenScale);
    world.Step();
    ASSERT_TRUE(blinders->isOpen);

    // Opening does not check whether the panels are open already: the sounds play and the scale is
    // simply driven to where it is.
    blinders->Open();
    EXPECT_EQ(TakeSounds(world), Swoosh);
    world.StepSeconds(0.5f);
    ExpectScale(blinders->left->LocalScale(), OpenScale);

    blinders->Close();
    EXPECT_EQ(TakeSounds(world), Swoosh);
    world.StepSeconds(0.5f);
    ExpectScale(blinders->left->LocalScale(), ClosedScale);
    ExpectScale(blinders->right->LocalScale(), ClosedScale);

    // A width of 0.5 is neither open nor closed, so any movement started by the second Close would
    // show. The scale stays put, which proves that closing closed panels does nothing at all.
    blinders->left->SetLocalScale({0.5f, 1, 1});
    blinders->Close();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(TakeSounds(world).empty());
    ExpectScale(blinders->left->LocalScale(), {0.5f, 1, 1});
    EXPECT_FALSE(blinders->isOpen);
}

} // namespace
} // namespace zuno
