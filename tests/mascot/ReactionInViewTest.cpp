#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "content/scenes/MainScene.h"
#include "mascot/Dude.h"
#include "mascot/SpeechBubble.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"
#include "play/Board.h"
#include "play/Hand.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {
namespace {

struct Screen {
    float width, height;
};

// The mascot's reaction to a word comes up inside the view, whichever column the word is in
// and however the screen is held: mirrored about the middle of the view, not about x = 0.
TEST(MascotReaction, ComesUpInsideTheViewForAWordInEveryColumn) {
    for (const Screen screen : {Screen{1280, 720}, Screen{390, 844}, Screen{600, 1000}, Screen{2560, 1080},
                                Screen{1024, 768}, Screen{320, 480}}) {
        const std::string name =
            std::to_string(static_cast<int>(screen.width)) + "x" + std::to_string(static_cast<int>(screen.height));
        TestWorld world(1, {screen.width, screen.height});
        Preferences::SetInt(Dude::GetTutorialName(Tutorial::Intro), 1); // no introduction
        MainSceneOptions options;
        options.wordList = TextAsset::FromString("cat\n", "words");
        options.decorations = 0;
        options.mascot = true;
        BuildMainScene(options);
        world.Step();
        Hand* hand = world.scene().Find("Hand")->GetComponent<Hand>();
        Dude* dude = hand->dude.Get();
        ASSERT_NE(dude, nullptr);
        const Camera* cam = Camera::Main();
        const float centre = cam->transform().Position().x;
        const float half = cam->HalfWidth();
        for (int column = 0; column < Board::Columns; ++column) {
            // The play driver's call for a word whose first tile is in this column.
            const Vector3 p = Board::CellCentre(MainSceneLayout::GridFirst, {column, 2});
            dude->NiceAt(-p.x, p.y > 0, false);
            const float x = dude->transform().Position().x;
            // The body is 2.8 units wide: all of it shows.
            EXPECT_GE(x - 1.4f, centre - half) << "column " << column << " at " << name;
            EXPECT_LE(x + 1.4f, centre + half) << "column " << column << " at " << name;
            // A 16:9 screen keeps the plain mirror image.
            if (name == "1280x720") {
                EXPECT_EQ(x, -p.x) << "column " << column;
            }
            world.StepSeconds(1.5f);
        }
    }
}

// Turning the phone while the mascot speaks lays its balloon out again: whole on screen and over
// the mascot in the new shape, both ways round.
TEST(MascotReaction, TurningTheScreenDuringAMessageKeepsTheBalloonWhole) {
    for (const auto& [from, to] :
         {std::pair{Vector2{844, 390}, Vector2{390, 844}}, std::pair{Vector2{390, 844}, Vector2{1280, 720}}}) {
        TestWorld world(1, from);
        MainSceneOptions options;
        options.wordList = TextAsset::FromString("cat\n", "words");
        options.decorations = 0;
        options.mascot = true;
        BuildMainScene(options);
        Dude* dude = world.scene().Find("Hand")->GetComponent<Hand>()->dude.Get();
        ASSERT_NE(dude, nullptr);
        world.StepSeconds(2.5f); // the introduction comes up
        ASSERT_TRUE(dude->Showing());
        world.backend.size = to;
        world.StepSeconds(0.2f);
        const Camera* cam = Camera::Main();
        const float centre = cam->transform().Position().x;
        const float half = cam->HalfWidth();
        const Vector3 balloon = dude->bubble->transform().Position();
        const std::string turn = std::to_string(static_cast<int>(to.x)) + "x" + std::to_string(static_cast<int>(to.y));
        EXPECT_GE(balloon.x - dude->bubble->halfWidth, centre - half - 1e-3f) << "turned to " << turn;
        EXPECT_LE(balloon.x + dude->bubble->halfWidth, centre + half + 1e-3f) << "turned to " << turn;
        const float top = cam->transform().Position().y + cam->VisibleHalfHeight();
        const float bottom = cam->transform().Position().y - cam->VisibleHalfHeight();
        EXPECT_LT(balloon.y + 1.6f, top) << "turned to " << turn;
        EXPECT_GT(balloon.y - 1.6f, bottom) << "turned to " << turn;
        EXPECT_NEAR(dude->transform().Position().x, balloon.x, 1e-4f) << "the mascot stands under its balloon";
    }
}

} // namespace
} // namespace zuno::testkit
