#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/GameState.h"
#include "content/scenes/Blocks.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/NameScene.h"
#include "content/scenes/StartScene.h"
#include "online/WordDefiner.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"
#include "play/DailyGame.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "play/Tile.h"
#include "presentation/PreferenceKeys.h"
#include "sceneflow/SceneNames.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

nlohmann::json State(testkit::TestWorld& world) { return nlohmann::json::parse(GameStateJson(world.engine())); }

int Letters(const nlohmann::json& board) {
    int count = 0;
    for (const auto& row : board)
        for (char c : row.get<std::string>()) count += c != '.' && c != '#';
    return count;
}

class GameStateTest : public ::testing::Test {
protected:
    void LoadMain() {
        std::string error;
        MainSceneOptions options;
        options.wordList = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/words.txt", &error);
        ASSERT_TRUE(options.wordList) << error;
        RegisterMainScene(world.engine().scenes(), options);
        world.engine().scenes().LoadNow(SceneNames::Main);
        // The first block slides into the hand and comes to rest.
        world.StepSeconds(3);
    }

    // A drag as a page's events give it: screen points counted from the top-left.
    void DragTopLeft(const nlohmann::json& from, const nlohmann::json& to) {
        const float height = world.engine().ScreenSize().y;
        auto point = [height](float x, float y) { return Vector2{x, height - y}; };
        const Vector2 a = point(from[0].get<float>(), from[1].get<float>());
        const Vector2 b = point(to[0].get<float>(), to[1].get<float>());
        world.PointerToScreen(a);
        world.Step();
        world.Press();
        world.Step();
        for (int i = 1; i <= 20; ++i) {
            world.PointerToScreen(a + (b - a) * (static_cast<float>(i) / 20));
            world.Step();
        }
        world.Release();
        world.StepSeconds(3);
    }

    testkit::TestWorld world{7};
};

TEST_F(GameStateTest, OutsideThePlaySceneThereIsNoBoard) {
    Preferences::SetString(PreferenceKeys::PlayerName, "Ada");
    const auto state = State(world);
    EXPECT_EQ(state["scene"], "");
    EXPECT_EQ(state["playerName"], "Ada");
    EXPECT_EQ(state["screen"], nlohmann::json::array({1280, 720}));
    EXPECT_FALSE(state.contains("board"));
    EXPECT_FALSE(state.contains("move"));
}

TEST_F(GameStateTest, AFreshGameHasAnEmptyBoardAndAMoveThatFits) {
    LoadMain();
    const auto state = State(world);
    EXPECT_EQ(state["scene"], "Main");
    EXPECT_EQ(state["score"], 0);
    EXPECT_EQ(state["multiplier"], 1);
    EXPECT_EQ(state["moves"], 0);
    EXPECT_EQ(state["gameOver"], false);
    ASSERT_EQ(state["board"].size(), 8u);
    for (const auto& row : state["board"]) EXPECT_EQ(row, "..........");
    ASSERT_TRUE(state.contains("move"));
    for (const char* end : {"grab", "drop"}) {
        const auto& p = state["move"][end];
        EXPECT_GE(p[0].get<float>(), 0);
        EXPECT_LE(p[0].get<float>(), 1280);
        EXPECT_GE(p[1].get<float>(), 0);
        EXPECT_LE(p[1].get<float>(), 720);
    }
}

// The board rows are the play driver's board: a letter beyond a-z shows whole, not as its first
// byte.
TEST_F(GameStateTest, TheBoardShowsEveryLetterWhole) {
    LoadMain();
    Hand* hand = FindPlayDriver(world.scene());
    ASSERT_NE(hand, nullptr);
    const std::pair<Cell, const char*> laid[] = {{{0, 0}, "é"}, {{1, 0}, "t"}, {{9, 7}, "ü"}};
    for (const auto& [cell, letter] : laid) {
        Tile* tile = MakeTile(nullptr, Board::CellCentre(hand->gridFirst->Position(), cell));
        tile->gameObject().layer = PlayLayers::Placed;
        tile->SetLetter(letter);
        hand->LayTile(cell, tile);
    }
    const auto state = State(world);
    EXPECT_EQ(state["board"][0], "ét........");
    EXPECT_EQ(state["board"][7], ".........ü");
    EXPECT_EQ(state["board"][3], "..........");
}

// The points are counted from the top-left, as a page counts them, not from the bottom-left.
TEST_F(GameStateTest, TheMoveIsTheBotsMoveInTopLeftScreenPoints) {
    LoadMain();
    const auto state = State(world);
    ASSERT_TRUE(state.contains("move"));
    AutoplayBot bot(world.engine());
    bot.Attach(FindPlayDriver(world.scene()));
    Vector3 grab, drop;
    ASSERT_TRUE(bot.NextMove(grab, drop));
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float height = world.engine().ScreenSize().y;
    for (const auto& [name, expected] : {std::pair{"grab", grab}, std::pair{"drop", drop}}) {
        const auto& p = state["move"][name];
        const Vector3 back = camera->ScreenToWorldPoint({p[0].get<float>(), height - p[1].get<float>(), 0});
        EXPECT_NEAR(back.x, expected.x, 1e-3) << name;
        EXPECT_NEAR(back.y, expected.y, 1e-3) << name;
    }
}

// The move's points are what a page's drag needs: dragging along them places the block.
TEST_F(GameStateTest, DraggingAlongTheSuggestedMovePlacesTheBlock) {
    LoadMain();
    const auto before = State(world);
    ASSERT_TRUE(before.contains("move"));
    DragTopLeft(before["move"]["grab"], before["move"]["drop"]);
    const auto after = State(world);
    EXPECT_EQ(after["moves"], 1);
    EXPECT_EQ(Letters(before["board"]), 0);
    EXPECT_GT(Letters(after["board"]), 0);
}

// A page's test sees what the online side did: the leaderboard client's submissions, whether
// one is still on its way, the rank the server gave and the word panel's text.
TEST_F(GameStateTest, TheOnlineSideShowsTheSubmissionsAndTheWordPanel) {
    LoadMain();
    Hand* hand = FindPlayDriver(world.scene());
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->score && hand->definer && hand->definer->field);
    const auto fresh = State(world);
    EXPECT_EQ(fresh["submissions"], 0);
    EXPECT_FALSE(fresh.contains("submittedScore"));
    EXPECT_EQ(fresh["submissionPending"], false);
    EXPECT_EQ(fresh["rank"], -1);
    EXPECT_EQ(fresh["analyticsDelivered"], 0);
    EXPECT_EQ(fresh["definition"], hand->definer->field->text);

    hand->definer->field->text = "ear, noun, the sense organ for hearing";
    hand->score->Restore(42, 1, 0);
    hand->score->UploadScore();
    const auto sending = State(world);
    EXPECT_EQ(sending["definition"], "ear, noun, the sense organ for hearing");
    EXPECT_EQ(sending["submissions"], 1);
    EXPECT_EQ(sending["submittedScore"], 42);
    EXPECT_EQ(sending["submissionPending"], true);
    // Offline the submission ends at once and its rank lookup follows after 0.75 s.
    world.StepSeconds(1);
    EXPECT_EQ(State(world)["submissionPending"], false);
}

// A page's test presses menu buttons where the state says they are: the start menu lists
// "Start", and a press at its point leads on (to the name entry, with no name stored).
TEST_F(GameStateTest, TheButtonsAreListedWhereAPressFindsThem) {
    StartSceneOptions start;
    start.wordList = TextAsset::FromString("cat\ndog\n");
    StartScene::Register(world.engine().scenes(), start);
    NameScene::Register(world.engine().scenes());
    world.engine().scenes().LoadNow(SceneNames::Start);
    world.StepSeconds(1);
    const auto state = State(world);
    const auto& buttons = state["buttons"];
    const auto found = std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return b["text"] == "Start"; });
    ASSERT_NE(found, buttons.end()) << buttons.dump();
    const float height = world.engine().ScreenSize().y;
    world.PointerToScreen({(*found)["at"][0].get<float>(), height - (*found)["at"][1].get<float>()});
    world.Step();
    world.Press();
    world.Step();
    world.Release();
    world.StepSeconds(2);
    EXPECT_EQ(State(world)["scene"], SceneNames::Name);
}

// With the mascot on, a first game opens with its introduction, and the state says so until a
// player has read it through with presses.
TEST_F(GameStateTest, TheStateSaysWhileTheMascotTalks) {
    std::string error;
    MainSceneOptions options;
    options.wordList = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/words.txt", &error);
    ASSERT_TRUE(options.wordList) << error;
    options.mascot = true;
    RegisterMainScene(world.engine().scenes(), options);
    world.engine().scenes().LoadNow(SceneNames::Main);
    world.StepSeconds(3);
    ASSERT_EQ(State(world)["mascotTalking"], true);
    for (int presses = 0; presses < 40 && State(world)["mascotTalking"] == true; ++presses) {
        world.Press();
        world.Step();
        world.Release();
        world.StepSeconds(0.5f);
    }
    EXPECT_EQ(State(world)["mascotTalking"], false);
    EXPECT_TRUE(State(world).contains("move"));
}

// A page's test can tell a daily game from an ordinary one, and read what its card would share.
TEST_F(GameStateTest, ADailyGameShowsItsDayAndTheResultItShares) {
    LoadMain();
    EXPECT_FALSE(State(world).contains("daily"));
    Preferences::SetString(PreferenceKeys::DailyLast, "2026-12-26");
    Daily::Choose(DailyGame{"2026-12-26"});
    world.engine().scenes().LoadNow(SceneNames::Main);
    world.StepSeconds(1);
    const auto state = State(world);
    EXPECT_EQ(state["daily"], "2026-12-26");
    EXPECT_EQ(state["practice"], true);
    EXPECT_EQ(state["share"], Daily::ShareText("2026-12-26", 0, 0, 1));
}

} // namespace
} // namespace zuno
